/*
 * Turns the XML answer of an update check into a TestResult, or raises a ComError with the reason.
 * The id attribute of the root picks the path: "custom" carries a message, "download" carries an
 * update whose fields are checked one by one, and another id returns the result with nothing
 * filled in.
 */
#include "WXN8_Update/Engine/TestResult.h"

#include "WXN8_Update/Engine/UpdateTexts.h"
#include "WXN8_Update/Engine/Versions.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace WXN8_Update {

namespace {

const QString kSource = u"WXN8_Update.TestResult"_s;

[[noreturn]] void refuse(const QString& description)
{
    com::raise(com::ComError::ObjectErrorBase, kSource, description);
}

QString child(const platform::xml::XmlNode& root, const QString& name)
{
    const platform::xml::XmlNode node = root.selectSingleNode(name);
    // A missing element reads as empty text, which the checks on size, version, checksum and
    // signature then refuse.
    return node.isNull() ? QString() : node.text().trimmed();
}

} // namespace

TestResult TestResult::Deserialize(const QByteArray& xmlValue)
{
    platform::xml::XmlDocument document;
    if (!document.loadBytes(xmlValue))
        refuse(u"the answer is not XML"_s);
    const platform::xml::XmlNode root = document.documentElement();
    if (root.isNull() || !root.hasAttribute(u"id"_s))
        refuse(u"the answer has no id"_s);
    TestResult result;
    const QString kind = root.attribute(u"id"_s);
    if (kind == u"custom"_s) {
        result.Message = root.text();
        return result;
    }
    if (kind != u"download"_s)
        return result;

    result.Available = true;
    bool number = false;
    result.Size = child(root, u"size"_s).toLongLong(&number);
    // Text such as "12 MB" fails the conversion; a size of 0 passes.
    if (!number || result.Size < 0)
        refuse(u"the answer's size is not a number"_s);
    result.URL = child(root, u"url"_s);
    result.Version = child(root, u"version"_s);
    if (!Versions::isVersion(result.Version))
        refuse(UpdateTexts::refusal(u"why_version"_s, {{u"version"_s, result.Version}}));
    const platform::xml::XmlNode resume = root.selectSingleNode(u"autoresume"_s);
    // Any whole number but 0 means yes, -1 included; text that is no number reads as 0. Without
    // the element the default stays.
    if (!resume.isNull())
        result.AutoResume = resume.text().trimmed().toLongLong() != 0;
    static const QRegularExpression hex(u"^[0-9a-fA-F]{64}$"_s);
    // Lower case gives the checksum one spelling, whichever the service used.
    result.Sha256 = child(root, u"sha256"_s).toLower();
    const auto signature =
        QByteArray::fromBase64Encoding(child(root, u"signature"_s).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Decoding stops at an illegal character instead of skipping it. Empty text decodes without
    // error, so emptiness needs its own test.
    if (!hex.match(result.Sha256).hasMatch() || !signature || signature.decoded.isEmpty())
        refuse(UpdateTexts::refusal(u"why_answer"_s));
    result.Signature = signature.decoded;
    return result;
}

QString TestResult::SizeInMB() const
{
    // 1,572,864 bytes give "1.5 MB"; the C locale keeps the decimal point whatever the user's
    // language.
    return QLocale::c().toString(double(Size) / 1024.0 / 1024.0, 'f', 1) + u" MB"_s;
}

} // namespace WXN8_Update
