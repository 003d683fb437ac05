#pragma once

#include "platform/data/DataSet.h"
#include "platform/grid/DBGrid.h"

#include <QDialog>
#include <QHash>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TdmData;

// The text in the last panel of every list screen's status bar.
inline const QString VendorCaption = QStringLiteral("禾朗软件 计件工资专家");

// What every register and report screen shares: named toolbar buttons,
// navigation with its enabled states, the list keyboard map, Enter-as-Tab,
// title-click sorting, stopped-row colouring, the four-panel status bar and
// the grid popup. A screen adds its filter controls and its refresh routine.
class TListScreen : public QDialog
{
    Q_OBJECT

public:
    explicit TListScreen(TdmData &dm, QWidget *parent = nullptr);
    ~TListScreen() override;

    // Shows the screen: layout, vendor caption, refresh. Runs once when the
    // screen is first shown; tests call it directly.
    virtual void FormShow();
    // Builds the list statement from the filters and opens it.
    virtual void RefreshList() = 0;

    virtual void tbNewClick() {}
    virtual void tbEditClick() {}
    virtual void tbDelClick() {}
    virtual void tbQueryClick() {}
    virtual void tbRefreshClick() {}
    virtual void tbSaveClick() {}
    virtual void tbCancelClick() {}
    virtual void tbPrintClick() {}
    virtual void tbsetClick() {}
    virtual void tbExportClick();
    void tbExitClick() { close(); }
    void tbFirstClick();
    void tbPriorClick();
    void tbNextClick();
    void tbLastClick();
    void DBGridEh1TitleClick(int logical);
    void N1Click(); // column chooser
    void N2Click(); // save layout

    QToolButton *button(const QString &name) const { return m_buttons.value(name); }
    void setButtonVisible(const QString &name, bool visible);
    bool isEnabled(const QString &name) const;
    QString statusText(int panel) const; // 0 ... 3

    platform::DataSet *QryTable;
    platform::DBGrid *DBGridEh1;
    QWidget *filterPanel;

protected:
    // Adds the named buttons ("tbNew", "tbEdit", ...) in the standard order
    // with separators between the groups.
    void addToolButtons(const QStringList &names);
    // After every refresh: "记录数：N" (the list's rows unless told).
    void showRecordCount(int count = -1, const QString &caption = QStringLiteral("记录数："));
    void setStatusText(int panel, const QString &text);
    void setLayoutKey(const QString &key) { m_layoutKey = key; }
    QString layoutKey() const { return m_layoutKey; }
    // Report screens map only Ctrl+Q, Esc, PgUp, PgDn, End, Home.
    void setReportKeys(bool on) { m_reportKeys = on; }
    // Rows whose F_Flag is set are drawn red on button-face.
    void setFlagColouring(bool on);
    // Enter in the grid moves one column to the right instead of focus.
    void setEnterMovesGridColumn(bool on) { m_enterMovesGridColumn = on; }
    QVBoxLayout *bodyLayout() const { return m_body; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    TdmData &m_dm;

private:
    bool handleKey(QKeyEvent *event, QObject *watched);
    void setNavEnabled(bool first, bool prior, bool next, bool last);

    QToolBar *m_toolBar;
    QHash<QString, QToolButton *> m_buttons;
    QHash<QString, QAction *> m_buttonActions;
    QLabel *m_status[4];
    QMenu *m_popup;
    QVBoxLayout *m_body;
    QString m_layoutKey;
    bool m_reportKeys = false;
    bool m_enterMovesGridColumn = false;
    bool m_shown = false;
};

// Edit dialogs: a new mode and an edit mode, Enter-as-Tab, modal.
class TEditDialog : public QDialog
{
    Q_OBJECT

public:
    enum Mode { NewMode, EditMode };
    TEditDialog(TdmData &dm, Mode mode, QWidget *parent = nullptr);
    Mode mode() const { return m_mode; }

protected:
    // The bottom row every edit dialog has: the keep-adding check box (new
    // mode only), the record navigator (edit mode only), then the buttons.
    QHBoxLayout *bottomBar(QWidget *keepAdding, QWidget *navigator, std::initializer_list<QWidget *> buttons);
    // The record's key cannot change once saved: read-only and marked in edit mode.
    void lockKeyField(QLineEdit *field);
    void keyPressEvent(QKeyEvent *event) override;
    TdmData &m_dm;
    Mode m_mode;
};
