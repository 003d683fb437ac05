#pragma once

#include "platform/report/ReportEngine.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;

namespace platform {
class DataSet;
}

namespace report {

class DesignCanvas;

// The template designer: bands and objects edited with the mouse, the arrow
// keys and a property panel; data fields and variables to insert; page
// setup; live preview; undo; save to the same file.
class ReportDesigner : public QDialog
{
    Q_OBJECT

public:
    ReportDesigner(const ReportTemplate &t, const QString &file, QWidget *parent = nullptr);

    void bind(const QString &name, platform::DataSet *dataSet);
    void setVariableProvider(ReportEngine::VariableProvider provider) { m_variables = std::move(provider); }
    // Messages go through the program's message boxes: kinds as ShowMsg,
    // returns 1 for OK.
    void setMessenger(std::function<int(const QString &, int)> messenger) { m_message = std::move(messenger); }
    void setPreviewOpener(std::function<void(std::unique_ptr<ReportEngine>)> open) { m_openPreview = std::move(open); }

    const ReportTemplate &reportTemplate() const { return m_template; }
    bool save(QString *error = nullptr);
    bool isModified() const { return m_modified; }

    // Editing steps, each undoable.
    void selectBand(int band);
    void selectObject(int band, int object);
    int selectedBand() const { return m_band; }
    int selectedObject() const { return m_object; }
    void addBand(ReportBand::Type type);
    void deleteBand();
    void addObject(ReportObject::Kind kind);
    void deleteObject();
    void moveSelected(double dx, double dy);
    void resizeSelected(double dw, double dh);
    void setBandHeight(int band, double height);
    void insertField(const QString &name); // "[name]" into the selected text
    void setObjectText(const QString &text);
    void undo();
    void redo();
    void preview();
    void pageSetup();
    QStringList fieldNames() const;

    // Before a change: remember the state for undo.
    void checkpoint();
    void changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void refreshBands();
    void refreshProperties();
    void applyProperties();
    ReportObject *currentObject();

    ReportTemplate m_template;
    QString m_file;
    QHash<QString, platform::DataSet *> m_dataSets;
    ReportEngine::VariableProvider m_variables;
    std::function<void(std::unique_ptr<ReportEngine>)> m_openPreview;
    std::function<int(const QString &, int)> m_message;
    int message(const QString &text, int kind);
    QList<QByteArray> m_undo, m_redo;
    int m_band = -1, m_object = -1;
    bool m_modified = false;
    bool m_loading = false;

    DesignCanvas *m_canvas;
    QListWidget *m_bands;
    QListWidget *m_fields;
    QStackedWidget *m_props;
    // object properties
    QPlainTextEdit *m_text;
    QComboBox *m_font;
    QDoubleSpinBox *m_size, *m_x, *m_y, *m_w, *m_h;
    QCheckBox *m_bold, *m_wrap, *m_autoHeight;
    QComboBox *m_align, *m_valign;
    QLineEdit *m_frame, *m_format;
    // band properties
    QLabel *m_bandType;
    QDoubleSpinBox *m_bandHeight;
    QLineEdit *m_bandData, *m_condition, *m_masterField, *m_detailField;
    QCheckBox *m_newPage;

    friend class DesignCanvas;
};

} // namespace report
