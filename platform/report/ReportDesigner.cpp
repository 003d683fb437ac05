/*
 * Edits a working copy of a ReportTemplate in a dialog. A canvas draws the bands top to bottom,
 * with their objects, in millimetres scaled to pixels, and a property panel edits the selected
 * band or object. Every edit follows the same order: checkpoint() pushes an XML snapshot for undo,
 * the template is changed, and changed() repaints the canvas and reloads the lists and property
 * fields. Selection is the pair m_band and m_object, where -1 means none. m_loading is set while
 * widgets are being filled, so their change signals do not write back into the template. Field
 * lists come from bound data sets, and preview builds a ReportEngine from the current copy.
 */
#include "platform/report/ReportDesigner.h"

#include "platform/data/DataSet.h"
#include "platform/report/ReportPreview.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

namespace {
// All template geometry is stored in millimetres. The canvas multiplies by this factor to get
// screen pixels.
constexpr double kPxPerMm = 3.2;
constexpr int kStrip = 16; // band caption strip, pixels

QString bandCaption(ReportBand::Type t)
{
    // The name is looked up directly by the type's integer value, so this list has to follow the
    // order of ReportBand::Type.
    static const char *const names[] = {"报表标题", "页眉", "列头", "分组头", "主数据", "明细数据", "分组尾", "报表合计", "页脚"};
    return QString::fromUtf8(names[int(t)]);
}
} // namespace

// The page drawn band under band; objects picked, moved and resized.
class DesignCanvas : public QWidget
{
public:
    explicit DesignCanvas(ReportDesigner *d) : QWidget(d), m_d(d)
    {
        // The canvas needs keyboard focus so that the designer's key handling can move or resize
        // the selected object.
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
    }
    QSize sizeHint() const override
    {
        // Each band takes a caption strip plus its height in pixels, with 20 pixels of horizontal
        // slack and 40 vertical. Bands of 15 and 8 mm give 32 + 23 × 3.2 = 105.6, so the hint is
        // 145 pixels tall.
        const ReportTemplate &t = m_d->m_template;
        double h = 0;
        for (const ReportBand &b : t.bands)
            h += kStrip + b.height * kPxPerMm;
        return QSize(int(t.paperWidth() * kPxPerMm) + 20, int(h) + 40);
    }
    double bandTop(int index) const
    {
        // The top of a band's drawing area lies below its own strip. Band 0 starts at 26; after a
        // 15 mm band, band 1 starts at 10 + 16 + 48 + 16 = 90.
        double y = 10;
        for (int i = 0; i < index; ++i)
            y += kStrip + m_d->m_template.bands[i].height * kPxPerMm;
        return y + kStrip;
    }
    QRectF objectRect(int band, int object) const
    {
        const ReportTemplate &t = m_d->m_template;
        const QRectF g = t.bands[band].objects[object].geometry;
        // Object x is measured from the left margin, and the page itself starts 10 pixels in. The
        // height is at least 2 pixels, so zero-height lines can still be hit and outlined.
        return QRectF(10 + (t.marginLeft + g.x()) * kPxPerMm, bandTop(band) + g.y() * kPxPerMm, g.width() * kPxPerMm,
                      qMax(2.0, g.height() * kPxPerMm));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xa0, 0xa0, 0xa0));
        const ReportTemplate &t = m_d->m_template;
        const double pageW = t.paperWidth() * kPxPerMm;
        for (int b = 0; b < t.bands.size(); ++b) {
            const ReportBand &band = t.bands[b];
            const double top = bandTop(b);
            const QRectF strip(10, top - kStrip, pageW, kStrip);
            // The selected band's strip is drawn in the header colour. The strip caption adds the
            // band's data set and its group condition when they are set.
            p.fillRect(strip, b == m_d->m_band ? QColor(0xff, 0xcd, 0x9b) : QColor(0xdd, 0xe4, 0xee));
            p.setPen(Qt::black);
            QFont small = font();
            small.setPixelSize(11);
            p.setFont(small);
            QString caption = bandCaption(band.type);
            if (!band.dataSet.isEmpty())
                caption += QStringLiteral("：") + band.dataSet;
            if (!band.condition.isEmpty())
                caption += QStringLiteral("  条件：") + band.condition;
            p.drawText(strip.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
            const QRectF area(10, top, pageW, band.height * kPxPerMm);
            p.fillRect(area, Qt::white);
            p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 1, Qt::DotLine));
            // Dotted lines mark the left and right margins inside each band area.
            p.drawLine(QPointF(10 + t.marginLeft * kPxPerMm, top), QPointF(10 + t.marginLeft * kPxPerMm, area.bottom()));
            p.drawLine(QPointF(10 + (t.paperWidth() - t.marginRight) * kPxPerMm, top),
                       QPointF(10 + (t.paperWidth() - t.marginRight) * kPxPerMm, area.bottom()));
            for (int o = 0; o < band.objects.size(); ++o) {
                const ReportObject &obj = band.objects[o];
                const QRectF r = objectRect(b, o);
                switch (obj.kind) {
                case ReportObject::Line:
                    p.setPen(QPen(Qt::black, 1, obj.dashed ? Qt::DashLine : Qt::SolidLine));
                    // For a line, the geometry height is the vertical drop from the left end to
                    // the right end. Zero draws a horizontal line.
                    p.drawLine(r.topLeft(), QPointF(r.right(), r.top() + obj.geometry.height() * kPxPerMm));
                    break;
                case ReportObject::Rect:
                case ReportObject::Picture:
                    p.setPen(QPen(Qt::black, 1));
                    p.drawRect(r);
                    if (obj.kind == ReportObject::Picture)
                        p.drawText(r, Qt::AlignCenter, QStringLiteral("图片"));
                    break;
                case ReportObject::Text: {
                    if (obj.fill.isValid())
                        p.fillRect(r, obj.fill);
                    QFont f(obj.fontFamily);
                    // Points are converted to pixels at 0.3528 mm per point, with a minimum of 6
                    // pixels. For example, 9 pt gives 9 × 0.3528 × 3.2 ≈ 10 pixels.
                    f.setPixelSize(qMax(6, int(obj.fontSize * 0.3528 * kPxPerMm)));
                    f.setBold(obj.bold);
                    p.setFont(f);
                    p.setPen(obj.color);
                    int flags = obj.hAlign == 1 ? Qt::AlignHCenter : obj.hAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
                    flags |= obj.vAlign == 0 ? Qt::AlignTop : obj.vAlign == 2 ? Qt::AlignBottom : Qt::AlignVCenter;
                    if (obj.wordWrap)
                        flags |= Qt::TextWordWrap;
                    p.drawText(r.adjusted(2, 0, -2, 0), flags, obj.text);
                    // A text object with no frame setting gets a faint dotted outline, so it stays
                    // findable on the page.
                    p.setPen(obj.frame.isEmpty() ? QPen(QColor(0xd0, 0xd0, 0xd0), 1, Qt::DotLine) : QPen(Qt::black, 1));
                    p.drawRect(r);
                    break;
                }
                }
                if (b == m_d->m_band && o == m_d->m_object) {
                    p.setPen(QPen(QColor(0x1e, 0x6f, 0xc8), 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(r.adjusted(-1, -1, 1, 1));
                    // The filled square at the bottom-right corner is the resize handle that
                    // mousePressEvent tests for.
                    p.fillRect(QRectF(r.bottomRight() - QPointF(4, 4), QSizeF(8, 8)), QColor(0x1e, 0x6f, 0xc8));
                }
            }
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        setFocus();
        const QPointF pos = e->position();
        const ReportTemplate &t = m_d->m_template;
        m_drag = None;
        // Hit testing runs from the last band and the last object backward, so an object drawn on
        // top is picked first. A band's bottom edge, within 4 pixels, is tested before that band's
        // objects.
        for (int b = int(t.bands.size()) - 1; b >= 0; --b) {
            const double top = bandTop(b);
            const double bottom = top + t.bands[b].height * kPxPerMm;
            if (qAbs(pos.y() - bottom) < 4) {
                m_d->selectBand(b);
                // The snapshot is taken at press time, so one undo restores the state from before
                // the whole drag. For a band edge, m_origin carries only the starting height.
                m_d->checkpoint();
                m_drag = BandEdge;
                m_start = pos;
                m_origin = QRectF(0, 0, 0, t.bands[b].height);
                return;
            }
            for (int o = int(t.bands[b].objects.size()) - 1; o >= 0; --o) {
                const QRectF r = objectRect(b, o);
                const QRectF handle(r.bottomRight() - QPointF(5, 5), QSizeF(10, 10));
                if (handle.contains(pos) || r.adjusted(-2, -2, 2, 2).contains(pos)) {
                    m_d->selectObject(b, o);
                    m_d->checkpoint();
                    m_drag = handle.contains(pos) ? Resize : Move;
                    m_start = pos;
                    m_origin = t.bands[b].objects[o].geometry;
                    return;
                }
            }
            // A click in a band's strip or empty area selects the band without starting a drag.
            if (pos.y() >= top - kStrip && pos.y() <= bottom) {
                m_d->selectBand(b);
                return;
            }
        }
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (m_drag == None || !(e->buttons() & Qt::LeftButton))
            return;
        // The mouse delta is converted to millimetres, and results snap to 0.5 mm. For example, a
        // 7-pixel move is 2.1875 mm, which snaps to 2.0.
        const QPointF d = (e->position() - m_start) / kPxPerMm;
        auto snap = [](double v) { return qRound(v * 2) / 2.0; };
        ReportTemplate &t = m_d->m_template;
        if (m_drag == BandEdge) {
            // Dragged band heights stop at 2 mm. The canvas is resized so that the scroll area
            // follows the new page height.
            t.bands[m_d->m_band].height = qMax(2.0, snap(m_origin.height() + d.y()));
            updateGeometry();
            resize(sizeHint());
        } else if (ReportObject *o = m_d->currentObject()) {
            if (m_drag == Move)
                o->geometry.moveTopLeft(QPointF(snap(m_origin.x() + d.x()), snap(m_origin.y() + d.y())));
            else
                o->geometry.setSize(QSizeF(qMax(1.0, snap(m_origin.width() + d.x())), qMax(0.0, snap(m_origin.height() + d.y()))));
        }
        m_moved = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        // changed() runs only after a real drag, so a plain click leaves the modified flag
        // untouched even though press already took a snapshot.
        if (m_drag != None && m_moved)
            m_d->changed();
        m_drag = None;
        m_moved = false;
    }
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        // A double-click on a selected object moves focus to the text editor in the property
        // panel.
        if (m_d->m_object >= 0)
            m_d->m_text->setFocus();
    }

private:
    enum Drag { None, Move, Resize, BandEdge };
    ReportDesigner *m_d;
    Drag m_drag = None;
    QPointF m_start;
    // The geometry at press time, in millimetres. Every move is computed from it plus the total
    // delta, so snapping does not accumulate.
    QRectF m_origin;
    bool m_moved = false;
};

ReportDesigner::ReportDesigner(const ReportTemplate &t, const QString &file, QWidget *parent)
    : QDialog(parent)
    , m_template(t)
    , m_file(file)
{
    setWindowTitle(QStringLiteral("报表设计 - ") + t.name);
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("保存"), this, [this] {
        QString error;
        if (!save(&error))
            message(error, 2);
    });
    bar->addAction(QStringLiteral("撤销"), this, &ReportDesigner::undo);
    bar->addAction(QStringLiteral("重做"), this, &ReportDesigner::redo);
    bar->addSeparator();
    auto *bandMenu = new QMenu(this);
    // One menu entry for each band type from the first value through PageFooter.
    for (int i = 0; i <= int(ReportBand::PageFooter); ++i)
        bandMenu->addAction(bandCaption(ReportBand::Type(i)), this, [this, i] { addBand(ReportBand::Type(i)); });
    QAction *addBandAction = bar->addAction(QStringLiteral("添加区域"));
    addBandAction->setMenu(bandMenu);
    // The toolbar button itself also opens the menu at the cursor.
    connect(addBandAction, &QAction::triggered, this, [bandMenu] { bandMenu->popup(QCursor::pos()); });
    bar->addAction(QStringLiteral("删除区域"), this, &ReportDesigner::deleteBand);
    bar->addSeparator();
    bar->addAction(QStringLiteral("文本"), this, [this] { addObject(ReportObject::Text); });
    bar->addAction(QStringLiteral("线条"), this, [this] { addObject(ReportObject::Line); });
    bar->addAction(QStringLiteral("矩形"), this, [this] { addObject(ReportObject::Rect); });
    bar->addAction(QStringLiteral("图片"), this, [this] { addObject(ReportObject::Picture); });
    bar->addAction(QStringLiteral("删除对象"), this, &ReportDesigner::deleteObject);
    bar->addSeparator();
    bar->addAction(QStringLiteral("页面设置"), this, &ReportDesigner::pageSetup);
    bar->addAction(QStringLiteral("预览"), this, &ReportDesigner::preview);
    bar->addSeparator();
    bar->addAction(QStringLiteral("关闭"), this, &QWidget::close);

    m_bands = new QListWidget(this);
    m_fields = new QListWidget(this);
    m_fields->setToolTip(QStringLiteral("双击插入到选中的文本"));
    auto *left = new QWidget(this);
    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(new QLabel(QStringLiteral("区域"), left));
    lv->addWidget(m_bands, 1);
    lv->addWidget(new QLabel(QStringLiteral("数据字段与变量"), left));
    lv->addWidget(m_fields, 2);

    m_canvas = new DesignCanvas(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_canvas);
    scroll->setWidgetResizable(false);
    m_canvas->resize(m_canvas->sizeHint());

    m_props = new QStackedWidget(this);
    auto *none = new QLabel(QStringLiteral("选择一个区域或对象"), m_props);
    none->setAlignment(Qt::AlignCenter);
    m_props->addWidget(none);
    auto *objPage = new QWidget(m_props);
    auto *of = new QFormLayout(objPage);
    m_text = new QPlainTextEdit(objPage);
    m_text->setFixedHeight(70);
    m_font = new QFontComboBox(objPage);
    // Spin boxes keep one decimal and step by 0.5, the same grid the canvas snaps to.
    auto spin = [objPage](double max) {
        auto *s = new QDoubleSpinBox(objPage);
        s->setRange(0, max);
        s->setDecimals(1);
        s->setSingleStep(0.5);
        return s;
    };
    m_size = spin(72);
    m_x = spin(1000);
    m_y = spin(1000);
    m_w = spin(1000);
    m_h = spin(1000);
    m_bold = new QCheckBox(QStringLiteral("粗体"), objPage);
    m_wrap = new QCheckBox(QStringLiteral("换行"), objPage);
    m_autoHeight = new QCheckBox(QStringLiteral("自动高度"), objPage);
    m_align = new QComboBox(objPage);
    m_align->addItems({QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")});
    m_valign = new QComboBox(objPage);
    m_valign->addItems({QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")});
    m_frame = new QLineEdit(objPage);
    m_frame->setPlaceholderText(QStringLiteral("ltrb：左上右下"));
    m_format = new QLineEdit(objPage);
    m_format->setPlaceholderText(QStringLiteral("如 ￥,0.00"));
    of->addRow(QStringLiteral("文本"), m_text);
    of->addRow(QStringLiteral("字体"), m_font);
    of->addRow(QStringLiteral("字号"), m_size);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_bold);
    flags->addWidget(m_wrap);
    flags->addWidget(m_autoHeight);
    of->addRow(flags);
    of->addRow(QStringLiteral("水平对齐"), m_align);
    of->addRow(QStringLiteral("垂直对齐"), m_valign);
    of->addRow(QStringLiteral("边框"), m_frame);
    of->addRow(QStringLiteral("格式"), m_format);
    of->addRow(QStringLiteral("左 (mm)"), m_x);
    of->addRow(QStringLiteral("上 (mm)"), m_y);
    of->addRow(QStringLiteral("宽 (mm)"), m_w);
    of->addRow(QStringLiteral("高 (mm)"), m_h);
    m_props->addWidget(objPage);
    auto *bandPage = new QWidget(m_props);
    auto *bf = new QFormLayout(bandPage);
    m_bandType = new QLabel(bandPage);
    m_bandHeight = spin(500);
    m_bandData = new QLineEdit(bandPage);
    m_condition = new QLineEdit(bandPage);
    m_masterField = new QLineEdit(bandPage);
    m_detailField = new QLineEdit(bandPage);
    m_newPage = new QCheckBox(QStringLiteral("每次另起一页"), bandPage);
    bf->addRow(QStringLiteral("类型"), m_bandType);
    bf->addRow(QStringLiteral("高度 (mm)"), m_bandHeight);
    bf->addRow(QStringLiteral("数据集"), m_bandData);
    bf->addRow(QStringLiteral("分组条件"), m_condition);
    bf->addRow(QStringLiteral("主表字段"), m_masterField);
    bf->addRow(QStringLiteral("明细字段"), m_detailField);
    bf->addRow(m_newPage);
    m_props->addWidget(bandPage);
    m_props->setMinimumWidth(250);

    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(scroll);
    split->addWidget(m_props);
    split->setStretchFactor(1, 1);
    split->setSizes({170, 700, 260});
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(bar);
    v->addWidget(split, 1);
    resize(1180, 760);

    connect(m_bands, &QListWidget::currentRowChanged, this, [this](int row) {
        // m_loading stops refreshBands from re-entering selectBand while it clears and refills the
        // list.
        if (!m_loading && row >= 0)
            selectBand(row);
    });
    connect(m_fields, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { insertField(item->text()); });
    // Numeric and text fields apply on editingFinished, check boxes on click and combos on
    // activated. Each apply writes every property of the selection at once.
    for (QDoubleSpinBox *s : {m_size, m_x, m_y, m_w, m_h, m_bandHeight})
        connect(s, &QDoubleSpinBox::editingFinished, this, &ReportDesigner::applyProperties);
    for (QLineEdit *e : {m_frame, m_format, m_bandData, m_condition, m_masterField, m_detailField})
        connect(e, &QLineEdit::editingFinished, this, &ReportDesigner::applyProperties);
    for (QCheckBox *c : {m_bold, m_wrap, m_autoHeight, m_newPage})
        connect(c, &QCheckBox::clicked, this, &ReportDesigner::applyProperties);
    for (QComboBox *c : {m_align, m_valign, static_cast<QComboBox *>(m_font)})
        connect(c, &QComboBox::activated, this, &ReportDesigner::applyProperties);
    // Text is written back on every keystroke rather than on editingFinished. The m_loading guard
    // skips the change caused by setPlainText in refreshProperties.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            setObjectText(m_text->toPlainText());
    });
    refreshBands();
    refreshProperties();
}

void ReportDesigner::bind(const QString &name, platform::DataSet *dataSet)
{
    // Binding again under the same name replaces the data set, and the field list is rebuilt from
    // every binding.
    m_dataSets.insert(name, dataSet);
    m_fields->clear();
    m_fields->addItems(fieldNames());
}

QStringList ReportDesigner::fieldNames() const
{
    QStringList out;
    for (auto it = m_dataSets.constBegin(); it != m_dataSets.constEnd(); ++it) {
        if (!it.value())
            continue;
        // Data set fields are listed as "name.field" and null bindings are skipped. Template
        // variables and built-in names follow.
        for (const QString &f : it.value()->fieldNames())
            out << it.key() + QLatin1Char('.') + f;
    }
    for (const QString &v : m_template.variables)
        out << v;
    out << QStringLiteral("Page") << QStringLiteral("TotalPages") << QStringLiteral("Date") << QStringLiteral("Time")
        << QStringLiteral("Line") << QStringLiteral("MoneyMinToBig()") << QStringLiteral("SUM()") << QStringLiteral("COUNT()");
    return out;
}

ReportObject *ReportDesigner::currentObject()
{
    // Returns null unless both indexes are in range. The pointer points into the template's lists,
    // so it is invalid after a band or object is added or removed, or after an undo.
    if (m_band < 0 || m_band >= m_template.bands.size() || m_object < 0
        || m_object >= m_template.bands[m_band].objects.size())
        return nullptr;
    return &m_template.bands[m_band].objects[m_object];
}

void ReportDesigner::checkpoint()
{
    // Each snapshot is the whole template as XML, taken before the change. At most 100 are kept,
    // and a new edit clears the redo list.
    m_undo << m_template.toXml();
    if (m_undo.size() > 100)
        m_undo.removeFirst();
    m_redo.clear();
}

void ReportDesigner::changed()
{
    m_modified = true;
    // Bands may have changed height, so the canvas is resized to its new hint before repainting.
    m_canvas->resize(m_canvas->sizeHint());
    m_canvas->update();
    refreshBands();
    refreshProperties();
}

void ReportDesigner::undo()
{
    if (m_undo.isEmpty())
        return;
    // The current state goes to the redo list before the snapshot is restored. The object
    // selection is cleared, and the band index is clamped to the restored band count, which gives
    // -1 when there are none.
    m_redo << m_template.toXml();
    ReportTemplate::fromXml(m_undo.takeLast(), &m_template, nullptr);
    m_object = -1;
    m_band = qMin(m_band, int(m_template.bands.size()) - 1);
    changed();
}

void ReportDesigner::redo()
{
    if (m_redo.isEmpty())
        return;
    m_undo << m_template.toXml();
    ReportTemplate::fromXml(m_redo.takeLast(), &m_template, nullptr);
    m_object = -1;
    m_band = qMin(m_band, int(m_template.bands.size()) - 1);
    changed();
}

void ReportDesigner::refreshBands()
{
    // m_loading keeps setCurrentRow from triggering selectBand. Captions show each band's type and
    // height in millimetres.
    m_loading = true;
    m_bands->clear();
    for (const ReportBand &b : m_template.bands)
        m_bands->addItem(QStringLiteral("%1 (%2 mm)").arg(bandCaption(b.type)).arg(b.height));
    m_bands->setCurrentRow(m_band);
    m_loading = false;
}

void ReportDesigner::refreshProperties()
{
    m_loading = true;
    // Stack pages: 0 when nothing is selected, 1 for an object and 2 for a band. Object fields
    // take priority when both are selected.
    if (ReportObject *o = currentObject()) {
        m_props->setCurrentIndex(1);
        m_text->setPlainText(o->text);
        // Only text objects can have their text edited; lines, rectangles and pictures show it
        // disabled.
        m_text->setEnabled(o->kind == ReportObject::Text);
        m_font->setCurrentText(o->fontFamily);
        m_size->setValue(o->fontSize);
        m_bold->setChecked(o->bold);
        m_wrap->setChecked(o->wordWrap);
        m_autoHeight->setChecked(o->autoHeight);
        m_align->setCurrentIndex(o->hAlign);
        m_valign->setCurrentIndex(o->vAlign);
        m_frame->setText(o->frame);
        m_format->setText(o->format);
        m_x->setValue(o->geometry.x());
        m_y->setValue(o->geometry.y());
        m_w->setValue(o->geometry.width());
        m_h->setValue(o->geometry.height());
    } else if (m_band >= 0 && m_band < m_template.bands.size()) {
        const ReportBand &b = m_template.bands[m_band];
        m_props->setCurrentIndex(2);
        m_bandType->setText(bandCaption(b.type));
        m_bandHeight->setValue(b.height);
        m_bandData->setText(b.dataSet);
        m_condition->setText(b.condition);
        m_masterField->setText(b.masterField);
        m_detailField->setText(b.detailField);
        m_newPage->setChecked(b.startNewPage);
    } else {
        m_props->setCurrentIndex(0);
    }
    m_loading = false;
}

void ReportDesigner::applyProperties()
{
    if (m_loading)
        return;
    // A snapshot is taken on every apply, even when no widget value differs from the template.
    checkpoint();
    if (ReportObject *o = currentObject()) {
        o->fontFamily = m_font->currentText();
        o->fontSize = m_size->value();
        o->bold = m_bold->isChecked();
        o->wordWrap = m_wrap->isChecked();
        o->autoHeight = m_autoHeight->isChecked();
        o->hAlign = m_align->currentIndex();
        o->vAlign = m_valign->currentIndex();
        o->frame = m_frame->text().trimmed();
        o->format = m_format->text();
        // The geometry is rebuilt from the four spin boxes, and their 0..1000 range bounds the
        // values that can be typed in.
        o->geometry = QRectF(m_x->value(), m_y->value(), m_w->value(), m_h->value());
    } else if (m_band >= 0 && m_band < m_template.bands.size()) {
        ReportBand &b = m_template.bands[m_band];
        b.height = m_bandHeight->value();
        b.dataSet = m_bandData->text().trimmed();
        b.condition = m_condition->text().trimmed();
        b.masterField = m_masterField->text().trimmed();
        b.detailField = m_detailField->text().trimmed();
        b.startNewPage = m_newPage->isChecked();
    }
    changed();
}

void ReportDesigner::selectBand(int band)
{
    // Selecting a band drops any object selection.
    m_band = band;
    m_object = -1;
    m_canvas->update();
    refreshBands();
    refreshProperties();
}

void ReportDesigner::selectObject(int band, int object)
{
    m_band = band;
    m_object = object;
    m_canvas->update();
    refreshBands();
    refreshProperties();
}

void ReportDesigner::addBand(ReportBand::Type type)
{
    checkpoint();
    ReportBand b;
    b.type = type;
    // A report title starts 15 mm tall and other bands 8 mm. Master and detail bands are given
    // default data set names.
    b.height = type == ReportBand::ReportTitle ? 15 : 8;
    if (type == ReportBand::MasterData)
        b.dataSet = QStringLiteral("frxDM");
    if (type == ReportBand::DetailData)
        b.dataSet = QStringLiteral("frxDD");
    // Keep the bands in their natural order.
    int at = int(m_template.bands.size());
    // The new band goes before the first band with a higher type value, after any of the same
    // type. Adding a page header to title, master data, footer lands between title and master
    // data.
    for (int i = 0; i < m_template.bands.size(); ++i) {
        if (int(m_template.bands[i].type) > int(type)) {
            at = i;
            break;
        }
    }
    m_template.bands.insert(at, b);
    m_band = at;
    m_object = -1;
    changed();
}

void ReportDesigner::deleteBand()
{
    if (m_band < 0 || m_band >= m_template.bands.size())
        return;
    checkpoint();
    m_template.bands.removeAt(m_band);
    // The selection moves to the band that slid into place, or the previous one. Deleting the only
    // band leaves -1.
    m_band = qMin(m_band, int(m_template.bands.size()) - 1);
    m_object = -1;
    changed();
}

void ReportDesigner::addObject(ReportObject::Kind kind)
{
    if (m_band < 0 || m_band >= m_template.bands.size())
        return;
    checkpoint();
    ReportObject o;
    o.kind = kind;
    const double h = m_template.bands[m_band].height;
    // A new line runs 50 mm across the middle of the band. Other objects start 30 mm wide and up
    // to 6 mm tall, never taller than the band, all at the band's top-left.
    o.geometry = kind == ReportObject::Line ? QRectF(0, h / 2, 50, 0) : QRectF(0, 0, 30, qMin(h, 6.0));
    if (kind == ReportObject::Text)
        o.text = QStringLiteral("文本");
    m_template.bands[m_band].objects << o;
    m_object = int(m_template.bands[m_band].objects.size()) - 1;
    changed();
}

void ReportDesigner::deleteObject()
{
    if (!currentObject())
        return;
    checkpoint();
    m_template.bands[m_band].objects.removeAt(m_object);
    m_object = -1;
    changed();
}

void ReportDesigner::moveSelected(double dx, double dy)
{
    if (ReportObject *o = currentObject()) {
        checkpoint();
        // Moves stop at the band's top and left edges. For example, x 0.2 moved left by 0.5 ends
        // at 0.
        o->geometry.translate(dx, dy);
        if (o->geometry.x() < 0)
            o->geometry.moveLeft(0);
        if (o->geometry.y() < 0)
            o->geometry.moveTop(0);
        changed();
    }
}

void ReportDesigner::resizeSelected(double dw, double dh)
{
    if (ReportObject *o = currentObject()) {
        checkpoint();
        o->geometry.setWidth(qMax(1.0, o->geometry.width() + dw));
        o->geometry.setHeight(qMax(0.0, o->geometry.height() + dh));
        changed();
    }
}

void ReportDesigner::setBandHeight(int band, double height)
{
    if (band < 0 || band >= m_template.bands.size())
        return;
    checkpoint();
    // Heights below 1 mm are raised to 1.
    m_template.bands[band].height = qMax(1.0, height);
    changed();
}

void ReportDesigner::setObjectText(const QString &text)
{
    ReportObject *o = currentObject();
    // Identical text is a no-op, so reloading the editor does not add a snapshot. Otherwise every
    // change, even a single keystroke, pushes one.
    if (!o || o->text == text)
        return;
    checkpoint();
    o->text = text;
    m_modified = true;
    // Only the canvas repaints here; the band list and property fields are left as they are.
    m_canvas->update();
}

void ReportDesigner::insertField(const QString &name)
{
    // A field is inserted as "[name]". It is appended to a selected text object, or else placed in
    // a new text object in the current band.
    const QString token = QLatin1Char('[') + name + QLatin1Char(']');
    ReportObject *o = currentObject();
    if (o && o->kind == ReportObject::Text) {
        setObjectText(o->text + token);
        refreshProperties();
        return;
    }
    if (m_band < 0)
        return;
    addObject(ReportObject::Text);
    currentObject()->text = token;
    refreshProperties();
    m_canvas->update();
}

bool ReportDesigner::save(QString *error)
{
    // The template is written to the file given at construction. The modified flag clears only on
    // success.
    if (!m_template.save(m_file, error))
        return false;
    m_modified = false;
    return true;
}

void ReportDesigner::preview()
{
    // The engine works on a copy of the current, possibly unsaved, template. A prepare error is
    // shown and nothing opens.
    auto engine = std::make_unique<ReportEngine>();
    engine->setTemplate(m_template);
    for (auto it = m_dataSets.constBegin(); it != m_dataSets.constEnd(); ++it)
        engine->bind(it.key(), it.value());
    engine->setVariableProvider(m_variables);
    QString error;
    if (!engine->prepare(&error)) {
        message(error, 2);
        return;
    }
    if (m_openPreview) {
        // The m_openPreview hook takes ownership of the engine. Without it, a modal preview runs
        // here.
        m_openPreview(std::move(engine));
        return;
    }
    ReportPreview preview(std::move(engine), this);
    preview.exec();
}

void ReportDesigner::pageSetup()
{
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("页面设置"));
    auto *form = new QFormLayout(&dlg);
    auto *paper = new QComboBox(&dlg);
    paper->addItems({QStringLiteral("A4 (210×297)"), QStringLiteral("A5 (148×210)"), QStringLiteral("B5 (176×250)"),
                     QStringLiteral("自定义")});
    auto spin = [&dlg](double v) {
        auto *s = new QDoubleSpinBox(&dlg);
        s->setRange(0, 2000);
        s->setDecimals(1);
        s->setValue(v);
        return s;
    };
    auto *w = spin(m_template.pageWidth), *h = spin(m_template.pageHeight);
    auto *l = spin(m_template.marginLeft), *t = spin(m_template.marginTop), *r = spin(m_template.marginRight),
         *b = spin(m_template.marginBottom);
    auto *orient = new QComboBox(&dlg);
    orient->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    orient->setCurrentIndex(m_template.landscape ? 1 : 0);
    // The paper list starts on the custom entry whatever the current size is. Choosing a preset
    // only fills width and height.
    paper->setCurrentIndex(3);
    connect(paper, &QComboBox::activated, &dlg, [=](int i) {
        const double sizes[][2] = {{210, 297}, {148, 210}, {176, 250}};
        if (i < 3) {
            w->setValue(sizes[i][0]);
            h->setValue(sizes[i][1]);
        }
    });
    form->addRow(QStringLiteral("纸张"), paper);
    form->addRow(QStringLiteral("宽 (mm)"), w);
    form->addRow(QStringLiteral("高 (mm)"), h);
    form->addRow(QStringLiteral("方向"), orient);
    form->addRow(QStringLiteral("左边距"), l);
    form->addRow(QStringLiteral("上边距"), t);
    form->addRow(QStringLiteral("右边距"), r);
    form->addRow(QStringLiteral("下边距"), b);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(box);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Nothing is recorded until OK is pressed, and the new page values are then applied in one
    // undoable step.
    checkpoint();
    m_template.pageWidth = w->value();
    m_template.pageHeight = h->value();
    m_template.landscape = orient->currentIndex() == 1;
    m_template.marginLeft = l->value();
    m_template.marginTop = t->value();
    m_template.marginRight = r->value();
    m_template.marginBottom = b->value();
    changed();
}

void ReportDesigner::keyPressEvent(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (e->matches(QKeySequence::Redo)) {
        redo();
        return;
    }
    if (e->matches(QKeySequence::Save)) {
        save();
        return;
    }
    // Arrow keys move the selection 0.5 mm, or resize it with Shift. Delete removes it. These keys
    // work only while the canvas has focus and an object is selected.
    if (m_canvas->hasFocus() && currentObject()) {
        const double step = 0.5;
        const bool resize = e->modifiers() & Qt::ShiftModifier;
        switch (e->key()) {
        case Qt::Key_Left: resize ? resizeSelected(-step, 0) : moveSelected(-step, 0); return;
        case Qt::Key_Right: resize ? resizeSelected(step, 0) : moveSelected(step, 0); return;
        case Qt::Key_Up: resize ? resizeSelected(0, -step) : moveSelected(0, -step); return;
        case Qt::Key_Down: resize ? resizeSelected(0, step) : moveSelected(0, step); return;
        case Qt::Key_Delete: deleteObject(); return;
        default: break;
        }
    }
    if (e->key() == Qt::Key_Escape)
        return; // closing goes through the close question
    QDialog::keyPressEvent(e);
}

void ReportDesigner::closeEvent(QCloseEvent *e)
{
    // The question appears only when there are unsaved edits, and only answer 1 saves. A failed
    // save shows the error and keeps the dialog open.
    if (m_modified && message(QStringLiteral("报表已修改，是否保存？"), 1) == 1) {
        QString error;
        if (!save(&error)) {
            message(error, 2);
            e->ignore();
            return;
        }
    }
    e->accept();
}

int ReportDesigner::message(const QString &text, int kind)
{
    // The m_message hook replaces both message boxes. Kind 1 asks and returns 1 for OK and 2
    // otherwise; any other kind warns and returns 1.
    if (m_message)
        return m_message(text, kind);
    if (kind == 1)
        return QMessageBox::question(this, QStringLiteral("询问信息"), text, QMessageBox::Ok | QMessageBox::Cancel)
                == QMessageBox::Ok
            ? 1
            : 2;
    QMessageBox::warning(this, QStringLiteral("警示信息"), text);
    return 1;
}

} // namespace report
