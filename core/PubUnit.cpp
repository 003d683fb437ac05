/*
 * Stores and checks passwords and sizes and places new windows. The database password uses a
 * reversible scramble: EncodePassword and DecodePassword are exact inverses over GBK bytes, and
 * the random filler changes each encoding but never the decoded text. Operator passwords are
 * hashed with libsodium's argon2id, which is initialised once on first use, and
 * VerifyOperatorPassword picks the hash check or the older scramble check by the stored prefix.
 * ShowMsg forwards to the prompter, and PlaceForm positions a window by its mode.
 */
#include "core/PubUnit.h"

#include "core/GbkCodec.h"
#include "core/Prompter.h"

#include <sodium.h>

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QWidget>

namespace {

// 94 distinct printable ASCII characters in an order of our own. Only the
// first 93 are ever drawn.
constexpr char kFiller[] =
    "kQ7#zP2m!Xc9$Lw4&Rt^Hb*Yf(8Nv)Ju_Dg+Ep=As{1Ko}Ce[Wi]Tn|Mh;5Gx:Vr'Ul<0Iy>Fq,6Bj.Sd?Z3`Oa~@\"-%/\\";
static_assert(sizeof(kFiller) - 1 == 94);

QChar filler()
{
    // Filler sits only at even positions, which decoding skips, so whichever character is drawn
    // leaves the decoded result unchanged.
    return QLatin1Char(kFiller[QRandomGenerator::system()->bounded(93)]);
}

int hexValue(QChar c)
{
    // Only digits and upper-case A-F count; everything else reads as 0.
    const char16_t u = c.unicode();
    if (u >= u'1' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 0;
}

const QString kArgonPrefix = QStringLiteral("$argon2id$");

bool sodiumReady()
{
    // sodium_init runs once per process. A failure is remembered, so from then on hashing returns
    // an empty string and verifying a hash returns false.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

QString EncodePassword(const QString &plain)
{
    if (plain.isEmpty())
        return {};
    // Example: "A" gives the GBK byte 0x41, hex "41", reversed "14", stored as ?1?4? where each ?
    // is a filler, which is 5 characters for one byte.
    QString hex = QString::fromLatin1(Gbk::encode(plain).toHex().toUpper());
    std::reverse(hex.begin(), hex.end());
    QString out;
    out.reserve(hex.size() * 2 + 1);
    for (QChar c : hex) {
        out += filler();
        out += c;
    }
    out += filler();
    return out;
}

QString DecodePassword(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    QString digits;
    // Takes the odd positions, which hold the digits; if their count is odd, the byte loop below
    // drops the last one.
    for (int i = 1; i < stored.size(); i += 2)
        digits += stored[i];
    std::reverse(digits.begin(), digits.end());
    QByteArray bytes;
    for (int i = 0; i + 1 < digits.size(); i += 2)
        bytes += static_cast<char>(16 * hexValue(digits[i]) + hexValue(digits[i + 1]));
    return Gbk::decode(bytes);
}

QString HashOperatorPassword(const QString &password)
{
    if (!sodiumReady())
        return {};
    const QByteArray bytes = Gbk::encode(password);
    char out[crypto_pwhash_STRBYTES];
    // crypto_pwhash_str writes a NUL-terminated ASCII string holding the parameters, the salt and
    // the hash together, so verifying needs nothing else; a nonzero return gives an empty result.
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

bool IsHashedOperatorPassword(const QString &stored)
{
    // An EncodePassword text holds upper-case hex digits at every even
    // position; the hash's second character is a lower-case 'a', so the two
    // forms can never be confused.
    return stored.startsWith(kArgonPrefix);
}

bool VerifyOperatorPassword(const QString &typed, const QString &stored)
{
    if (IsHashedOperatorPassword(stored)) {
        if (!sodiumReady())
            return false;
        const QByteArray hash = stored.toLatin1();
        const QByteArray bytes = Gbk::encode(typed);
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                        static_cast<unsigned long long>(bytes.size()))
            == 0;
    }
    // An empty stored text decodes to empty, so it matches only an empty typed password.
    return DecodePassword(stored) == typed;
}

int ShowMsg(Prompter &prompter, const QString &text, int kind)
{
    return prompter.message(text, kind);
}

void PlaceForm(QWidget *form, int mode, QWidget *mainWindow)
{
    if (!form)
        return;
    // Centre by the size the window will show with, not the unlaid one.
    if (!form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    // Falls back to the primary screen, and to a 1024x768 area when there is no screen at all.
    const QScreen *screen = mainWindow && mainWindow->screen() ? mainWindow->screen()
                                                               : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const bool wide = avail.width() > 800;
    auto centreOn = [form](const QRect &r) {
        form->move(r.center() - QPoint(form->width() / 2, form->height() / 2));
    };
    switch (mode) {
    // Example for mode 0 on a 1920x1040 area with the main window filling it: the frame centre is
    // (959, 519), so the 798x572 form moves to (560, 233). On an area 800 wide or less it goes to
    // the top-left corner instead.
    case 0:
        form->resize(798, 572);
        if (wide && mainWindow)
            centreOn(mainWindow->frameGeometry());
        else
            form->move(avail.topLeft());
        break;
    case 1:
        // Dialogs keep their laid-out size and are centred on the main window when one is given,
        // otherwise on the available screen area.
        if (mainWindow)
            centreOn(mainWindow->frameGeometry());
        else
            centreOn(avail);
        break;
    case 2:
        form->resize(798, 572);
        if (wide)
            centreOn(avail);
        else
            form->move(avail.topLeft());
        break;
    // Any other mode leaves the window where it was, changed only by the adjustSize above.
    default:
        break;
    }
}
