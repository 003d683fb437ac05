/*
 * Converts text between Qt strings and the GB18030 legacy code page through iconv, and tests bytes
 * for well-formed UTF-8.
 */
#include "core/GbkCodec.h"

#include <iconv.h>

#include <QStringDecoder>

namespace {

QByteArray convert(const char *to, const char *from, const QByteArray &in)
{
    iconv_t cd = iconv_open(to, from);
    // If iconv cannot open this conversion the result is empty, so decode then returns an empty
    // string.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Four output bytes per input byte plus slack; the unused tail is cut off by the truncate
    // below.
    QByteArray out(in.size() * 4 + 16, '\0');
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char *dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
            // Skip a byte the code page cannot hold rather than lose the rest.
            ++src;
            --srcLeft;
        }
    }
    iconv_close(cd);
    out.truncate(out.size() - static_cast<int>(dstLeft));
    return out;
}

} // namespace

namespace Gbk {

QByteArray encode(const QString &text)
{
    return convert("GB18030", "UTF-8", text.toUtf8());
}

QString decode(const QByteArray &bytes)
{
    return QString::fromUtf8(convert("UTF-8", "GB18030", bytes));
}

bool isValidUtf8(const QByteArray &bytes)
{
    // The decoded text is thrown away; only the decoder's error flag is used.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

} // namespace Gbk
