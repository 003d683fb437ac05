// Excel 97-2003 workbooks: a BIFF8 "Workbook" stream inside a compound file.
#include "platform/sheet/SheetWriters.h"

#include <QHash>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

namespace Sheet {

namespace {

// Markers used in FAT slots and directory links of the compound file. kSector is the sector size
// in bytes, and kMaxRecord is the largest body that writeSst puts into one BIFF record.
constexpr quint32 kFreeSect = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kSector = 512;
constexpr int kMaxRecord = 8224;

// Little-endian byte appender used for every record and structure here. utf16 writes the raw code
// units with no length and no terminator, so callers write the length themselves.
class Bytes
{
public:
    QByteArray data;
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        // The bits of the double are copied and stored as a little-endian integer, so the stored
        // number is exact.
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        data.append(b, 8);
    }
    void utf16(const QString &s)
    {
        for (QChar c : s)
            u16(c.unicode());
    }
};

// BIFF records; SST strings may run on in CONTINUE records.
class Biff
{
public:
    QByteArray stream;

    // Each record is a 2-byte type, a 2-byte body length and then the body. Because the length has
    // 16 bits, a body must stay under 65536 bytes.
    void record(quint16 type, const QByteArray &body)
    {
        Bytes b;
        b.u16(type);
        b.u16(quint16(body.size()));
        stream += b.data + body;
    }
    // Current length of the stream, which is also the byte offset of the next record. It is used
    // for later patching.
    int pos() const { return int(stream.size()); }
};

// Both substreams use this same layout. The caller passes one kind for the workbook globals and
// another for the worksheet.
QByteArray bof(quint16 kind)
{
    Bytes b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0x00000041);
    b.u32(0x00000006);
    return b.data;
}

// The name length counts characters, and the option byte 1 matches the two-byte characters that
// utf16 writes after it. The same length-then-flag-1 layout is used for formats, the sheet name
// and SST strings.
QByteArray font()
{
    Bytes b;
    b.u16(220); // 11 points
    b.u16(0);
    b.u16(0x7FFF);
    b.u16(400);
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(0x86); // GB2312 character set
    b.u8(0);
    const QString name = QStringLiteral("宋体");
    b.u8(quint8(name.size()));
    b.u8(1);
    b.utf16(name);
    return b.data;
}

// Builds one XF. style switches the third and eighth fields between two fixed values, format is a
// number-format index, and align is ORed into the alignment byte together with the bottom flag.
QByteArray xf(quint16 format, bool style, quint8 align)
{
    Bytes b;
    b.u16(0);
    b.u16(format);
    b.u16(style ? 0xFFF5 : 0x0001);
    b.u8(align | 0x20); // vertical: bottom
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0x00 : 0xF8);
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0);
    return b.data;
}

// The shared string table, split into CONTINUE records where needed; a
// string broken across records repeats its option byte.
void writeSst(Biff &biff, const QStringList &strings, quint32 total)
{
    QByteArray current;
    bool first = true;
    // flush writes the buffer as the SST record the first time and as a continuation record after
    // that. The final call always writes what remains, which is the header alone when there are no
    // strings.
    auto flush = [&] {
        biff.record(first ? 0x00FC : 0x003C, current);
        current.clear();
        first = false;
    };
    {
        Bytes head;
        // total counts every cell reference, while strings.size() counts the distinct strings.
        head.u32(total);
        head.u32(quint32(strings.size()));
        current = head.data;
    }
    for (const QString &s : strings) {
        // A string header is 3 bytes (length and flag). Requiring 5 free bytes keeps the header
        // and the string's first character in the same record.
        if (current.size() + 5 > kMaxRecord)
            flush();
        Bytes h;
        h.u16(quint16(s.size()));
        h.u8(1);
        current += h.data;
        int i = 0;
        while (i < s.size()) {
            // With fewer than 2 bytes left, the next character would straddle two records, so a
            // continuation record starts and repeats the flag byte. Example: a 5000-character
            // string placed at offset 8 fills 4106 characters, up to byte 8223. The remaining 894
            // characters follow the flag byte in a new record.
            if (current.size() + 2 > kMaxRecord) {
                flush();
                current.append(char(1));
            }
            const int room = (kMaxRecord - int(current.size())) / 2;
            const int n = qMin(room, int(s.size()) - i);
            Bytes chars;
            chars.utf16(s.mid(i, n));
            current += chars.data;
            i += n;
        }
    }
    flush();
}

// Wraps the workbook stream in a compound file laid out as a header sector, workbook sectors 0 to
// wbSectors-1, the FAT sectors, and one directory sector. Returns an empty array when the FAT
// would need more than the 109 slots the header holds.
QByteArray compoundFile(QByteArray workbook)
{
    // Streams under 4096 bytes would belong in the mini stream; padding
    // the workbook keeps the file to one plain chain.
    if (workbook.size() < 4096)
        workbook.append(QByteArray(4096 - workbook.size(), '\0'));
    if (workbook.size() % kSector)
        workbook.append(QByteArray(kSector - workbook.size() % kSector, '\0'));
    const quint32 wbSectors = quint32(workbook.size() / kSector);
    quint32 fatSectors = 1;
    // Each 512-byte FAT sector maps 128 sectors, and the FAT must map the workbook, its own
    // sectors and the directory, so the count grows until all three fit. A 4096-byte workbook is 8
    // sectors and needs 1 FAT sector. The limit of 109 is passed once the workbook exceeds 13842
    // sectors, about 7 MB.
    while ((wbSectors + fatSectors + 1 + 127) / 128 > fatSectors)
        ++fatSectors;
    if (fatSectors > 109)
        return {};
    const quint32 firstFat = wbSectors;
    const quint32 dirSector = wbSectors + fatSectors;

    // The header fills exactly one sector: 76 bytes of fixed fields, then 109 FAT sector numbers
    // with unused slots set to kFreeSect. Sector numbers count from the sector after the header.
    Bytes header;
    header.data.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.data.append(QByteArray(16, '\0'));
    header.u16(0x003E);
    header.u16(0x0003);
    header.u16(0xFFFE);
    header.u16(9);
    header.u16(6);
    header.data.append(QByteArray(6, '\0'));
    header.u32(0);
    header.u32(fatSectors);
    header.u32(dirSector);
    header.u32(0);
    header.u32(0x1000);
    header.u32(kEndOfChain);
    header.u32(0);
    header.u32(kEndOfChain);
    header.u32(0);
    for (quint32 i = 0; i < 109; ++i)
        header.u32(i < fatSectors ? firstFat + i : kFreeSect);

    Bytes fat;
    // The workbook is one contiguous chain in which each sector points to the next and the last
    // ends the chain.
    for (quint32 i = 0; i < wbSectors; ++i)
        fat.u32(i + 1 < wbSectors ? i + 1 : kEndOfChain);
    for (quint32 i = 0; i < fatSectors; ++i)
        fat.u32(kFatSect);
    fat.u32(kEndOfChain); // the directory
    while (fat.data.size() < int(fatSectors) * kSector)
        fat.u32(kFreeSect);

    // Each directory entry is 128 bytes: the name in UTF-16 within 64 bytes, its byte length
    // including the terminator (18 for Workbook), then the type, color, sibling and child links,
    // and the start sector and size of the stream.
    auto entry = [](Bytes &d, const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray n(64, '\0');
        for (int i = 0; i < name.size(); ++i)
            qToLittleEndian(quint16(name[i].unicode()), n.data() + 2 * i);
        d.data += n;
        d.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        d.u8(type);
        d.u8(1); // black
        d.u32(kNoStream);
        d.u32(kNoStream);
        d.u32(child);
        d.data.append(QByteArray(16, '\0'));
        d.u32(0);
        d.data.append(QByteArray(16, '\0'));
        d.u32(start);
        d.u32(size);
        d.u32(0);
    };
    Bytes dir;
    // Root Entry has entry 1, the workbook, as its only child and owns no stream data. The two
    // blank entries fill the directory sector to 512 bytes.
    entry(dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    entry(dir, QStringLiteral("Workbook"), 2, kNoStream, 0, quint32(workbook.size()));
    entry(dir, QString(), 0, kNoStream, 0, 0);
    entry(dir, QString(), 0, kNoStream, 0, 0);

    return header.data + workbook + fat.data + dir.data;
}

QString safeSheetName(QString name)
{
    for (QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, QLatin1Char('_'));
    name = name.left(31);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

} // namespace

bool WriteXls(const QString &file, const SheetTable &t, QString *error)
{
    // rows.size() + 1 counts the header row.
    if (t.rows.size() + 1 > 65536 || t.headers.size() > 256) {
        if (error)
            *error = QStringLiteral("Excel 97-2003 文档最多 65535 行、256 列，请导出为 Excel 2007 文档 (*.xlsx)");
        return false;
    }
    // Strings and number formats first: cells refer to them by index.
    QStringList strings;
    QHash<QString, quint32> stringIndex;
    quint32 totalStrings = 0;
    // Returns the index of s in the shared string table and adds s on first use. totalStrings
    // counts every call, duplicates included, for the SST header.
    auto sst = [&](const QString &s) {
        ++totalStrings;
        auto it = stringIndex.constFind(s);
        if (it != stringIndex.constEnd())
            return *it;
        const quint32 i = quint32(strings.size());
        strings << s;
        stringIndex.insert(s, i);
        return i;
    };
    QStringList formats;
    // Columns whose converted formats match share one XF: format i gets number-format id 164 + i
    // and cell XF 17 + i. For example, numeric columns with patterns 0.00, 0.00 and #,##0 map to
    // XFs 17, 17 and 18. Text columns keep 15 here, but text cells are written with XF 16
    // directly.
    QVector<quint16> columnXf(t.headers.size(), 15);
    // Cell XFs: 15 default, 16 text, 17... one per number format.
    for (int c = 0; c < t.headers.size(); ++c) {
        if (!t.numeric.value(c))
            continue;
        const QString f = ExcelNumberFormat(t.formats.value(c));
        int i = int(formats.indexOf(f));
        if (i < 0) {
            i = int(formats.size());
            formats << f;
        }
        columnXf[c] = quint16(17 + i);
    }

    Biff b;
    b.record(0x0809, bof(0x0005));
    {
        Bytes cp;
        cp.u16(1200);
        b.record(0x0042, cp.data);
    }
    {
        Bytes w;
        w.u16(0);
        w.u16(0);
        w.u16(0x4000);
        w.u16(0x2000);
        w.u16(0x0038);
        w.u16(0);
        w.u16(0);
        w.u16(1);
        w.u16(0x0258);
        b.record(0x003D, w.data);
    }
    // Every XF refers to font index 0, and four identical copies of the font are written.
    for (int i = 0; i < 4; ++i)
        b.record(0x0031, font());
    for (int i = 0; i < formats.size(); ++i) {
        Bytes f;
        f.u16(quint16(164 + i));
        f.u16(quint16(formats[i].size()));
        f.u8(1);
        f.utf16(formats[i]);
        b.record(0x041E, f.data);
    }
    // The first 15 XFs are style XFs, which puts the first cell XF at index 15, as columnXf and
    // the cell records assume.
    for (int i = 0; i < 15; ++i)
        b.record(0x00E0, xf(0, true, 0));
    b.record(0x00E0, xf(0, false, 0));    // 15: general
    b.record(0x00E0, xf(49, false, 0));   // 16: text "@"
    for (int i = 0; i < formats.size(); ++i)
        b.record(0x00E0, xf(quint16(164 + i), false, 3)); // right-aligned numbers
    {
        Bytes s;
        s.u16(0x8000);
        s.u8(0);
        s.u8(0xFF);
        b.record(0x0293, s.data);
    }
    const QString sheet = safeSheetName(t.sheetName);
    // Remembers where the sheet record starts. Its first four body bytes, after the 4-byte record
    // header, receive the worksheet's stream offset once the globals are complete.
    const int boundSheetPos = b.pos();
    {
        Bytes s;
        s.u32(0); // patched below
        s.u8(0);
        s.u8(0);
        s.u8(quint8(sheet.size()));
        s.u8(1);
        s.utf16(sheet);
        b.record(0x0085, s.data);
    }
    // Cells, with their strings gathered as we go.
    Biff cells;
    // Header titles go into row 0 as shared strings with text XF 16.
    for (int c = 0; c < t.headers.size(); ++c) {
        Bytes r;
        r.u16(0);
        r.u16(quint16(c));
        r.u16(16);
        r.u32(sst(t.headers[c]));
        cells.record(0x00FD, r.data);
    }
    for (int row = 0; row < t.rows.size(); ++row) {
        for (int c = 0; c < t.headers.size(); ++c) {
            const QVariant &v = t.rows[row][c];
            // Null values are skipped, and so are empty strings in text columns, which leaves
            // those cells blank. Numbers use their column's XF, and data rows move down one row to
            // make room for the header.
            if (v.isNull() || (!t.numeric.value(c) && v.toString().isEmpty()))
                continue;
            Bytes r;
            r.u16(quint16(row + 1));
            r.u16(quint16(c));
            if (t.numeric.value(c)) {
                r.u16(columnXf[c]);
                r.f64(v.toDouble());
                cells.record(0x0203, r.data);
            } else {
                r.u16(16);
                r.u32(sst(v.toString()));
                cells.record(0x00FD, r.data);
            }
        }
    }
    writeSst(b, strings, totalStrings);
    b.record(0x000A, {});

    // Taken before the worksheet's first record is appended, so it is that record's offset from
    // the start of the stream.
    const quint32 sheetPos = quint32(b.pos());
    qToLittleEndian(sheetPos, b.stream.data() + boundSheetPos + 4);
    b.record(0x0809, bof(0x0010));
    {
        Bytes d;
        // Used range: rows 0 to rows.size()+1 and columns 0 to headers.size(), where each end
        // value is one past the last used index.
        d.u32(0);
        d.u32(quint32(t.rows.size() + 1));
        d.u16(0);
        d.u16(quint16(t.headers.size()));
        d.u16(0);
        b.record(0x0200, d.data);
    }
    {
        Bytes w;
        w.u16(0x06B6);
        w.u16(0);
        w.u16(0);
        w.u32(64);
        w.u16(0);
        w.u16(0);
        w.u32(0);
        b.record(0x023E, w.data);
    }
    for (int c = 0; c < t.headers.size(); ++c) {
        Bytes ci;
        ci.u16(quint16(c));
        ci.u16(quint16(c));
        // Pixels become character widths in 256ths. 80 pixels give 80/7 + 2 = 13 characters,
        // clamped to 8 to 100, which is 3328.
        ci.u16(quint16(qBound(8, t.widths.value(c, 80) / 7 + 2, 100) * 256));
        ci.u16(15);
        ci.u16(0);
        ci.u16(0);
        b.record(0x007D, ci.data);
    }
    // Cell records follow the column records inside the worksheet substream.
    b.stream += cells.stream;
    b.record(0x000A, {});

    const QByteArray bytes = compoundFile(b.stream);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("数据太多，请导出为 Excel 2007 文档 (*.xlsx)");
        return false;
    }
    QSaveFile f(file);
    // Unlike save, this also treats a short write as a failure.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace Sheet
