#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace report {

// One object on a band; positions and sizes in millimetres from the band's
// top-left corner.
struct ReportObject
{
    enum Kind { Text, Line, Rect, Picture };
    Kind kind = Text;
    QRectF geometry;
    QString text;             // Text: literal text with [expressions]
    QString fontFamily = QStringLiteral("WenQuanYi Micro Hei");
    double fontSize = 10;     // points
    bool bold = false;
    bool italic = false;
    int hAlign = 0;           // 0 left, 1 centre, 2 right
    int vAlign = 1;           // 0 top, 1 centre, 2 bottom
    QString frame;            // sides drawn: any of "ltrb"
    double frameWidth = 0.2;  // mm
    bool dashed = false;
    bool wordWrap = false;
    bool autoHeight = false;  // the band grows to show all of the text
    QString format;           // display pattern for numbers in the text
    QColor color = Qt::black;
    QColor fill;              // invalid: no fill
    QString picture;          // Picture: file name (beside the template) or data: base64
    QString name;

    bool operator==(const ReportObject &o) const;
};

struct ReportBand
{
    enum Type { ReportTitle, PageHeader, ColumnHeader, GroupHeader, MasterData, DetailData, GroupFooter, Summary, PageFooter };
    Type type = MasterData;
    double height = 8;        // mm
    QString dataSet;          // data bands: "frxDM" or "frxDD"
    QString condition;        // group header: the expression whose change starts a group
    QString masterField;      // detail band: rows of frxDD whose detailField equals
    QString detailField;      //   the master row's masterField
    bool startNewPage = false;
    QList<ReportObject> objects;

    static QString typeName(Type t);
    static bool typeFromName(const QString &name, Type *t);
    bool operator==(const ReportBand &o) const;
};

struct ReportTemplate
{
    QString name;
    double pageWidth = 210;   // mm, portrait
    double pageHeight = 297;
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QStringList variables;    // declared custom variables
    QList<ReportBand> bands;

    double paperWidth() const { return landscape ? pageHeight : pageWidth; }
    double paperHeight() const { return landscape ? pageWidth : pageHeight; }
    double printableWidth() const { return paperWidth() - marginLeft - marginRight; }

    // Reads a template file. A malformed file gives false and a message
    // naming the file and the line.
    static bool load(const QString &file, ReportTemplate *out, QString *error);
    static bool fromXml(const QByteArray &xml, ReportTemplate *out, QString *error);
    QByteArray toXml() const;
    bool save(const QString &file, QString *error) const;
    bool operator==(const ReportTemplate &o) const;
};

} // namespace report
