#pragma once

#include <QByteArray>
#include <QString>

// The legacy code page. Stored password forms and configuration files of
// older installations are GBK bytes. GB18030 is used for the conversion: it
// gives the same bytes as GBK for every GBK character and still converts
// the rest without loss.
namespace Gbk {

QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);
// True when the bytes are well-formed UTF-8 (then they are not read as GBK).
bool isValidUtf8(const QByteArray &bytes);

} // namespace Gbk
