/*
 * Reads the sample index into a keyed collection and holds the rules for names and addresses that
 * PathManager and SampleCache also use. LoadIndex copies the children of a plan element into a
 * sample through setField, derives the key with keyOf and then adds or drops the sample. The key
 * comes from PDFURL and PlanURL, so the fields have to be read first. A malformed plan raises and
 * ends the whole load, whereas an unusable edition id or a repeated key costs only that sample.
 */
#include "WXN8_SamplePlans/clsSamplePlan.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace WXN8_SamplePlans {

namespace {

Q_LOGGING_CATEGORY(lcIndex, "wxn8.samples.index")

qint32 sizeValue(const QString& text, bool* ok)
{
    return text.trimmed().toInt(ok);
}

} // namespace

bool clsSamplePlan::setField(const QString& name, const QString& value)
{
    struct Field
    {
        const char16_t* name;
        QString clsSamplePlan::*text;
    };
    static const Field kTexts[] = {
        {u"PlanID", &clsSamplePlan::PlanID},
        {u"PlanName", &clsSamplePlan::PlanName},
        {u"PlanTitle", &clsSamplePlan::PlanTitle},
        {u"Desc", &clsSamplePlan::Desc},
        {u"SIC", &clsSamplePlan::SIC},
        {u"Category", &clsSamplePlan::Category},
        {u"Keywords", &clsSamplePlan::Keywords},
        {u"PDFURL", &clsSamplePlan::PDFURL},
        {u"PlanURL", &clsSamplePlan::PlanURL},
        {u"SpreadsheetURL", &clsSamplePlan::SpreadsheetURL},
        {u"PlanType", &clsSamplePlan::PlanType},
        {u"EditionID", &clsSamplePlan::EditionID},
    };
    for (const Field& field : kTexts) {
        if (name.compare(QStringView(field.name), Qt::CaseInsensitive) == 0) {
            this->*field.text = value;
            return true;
        }
    }
    // A size that is not a number is ignored, as is a name that matches no field.
    bool ok = false;
    if (name.compare(u"PDFSize"_s, Qt::CaseInsensitive) == 0) {
        // " 2048 " gives 2048, while "2 KB" or 3000000000, too large for qint32, leaves the
        // earlier size. The name counts as known either way.
        const qint32 size = sizeValue(value, &ok);
        if (ok)
            PDFSize = size;
        return true;
    }
    if (name.compare(u"PlanSize"_s, Qt::CaseInsensitive) == 0) {
        const qint32 size = sizeValue(value, &ok);
        if (ok)
            PlanSize = size;
        return true;
    }
    return false;
}

namespace {

bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"https"_s || url.scheme() == u"http"_s);
}

QString keyOf(const clsSamplePlan& sample)
{
    const QString name = FileNameOf(sample.PDFURL);
    // "docs/Bakery.pdf" gives "Bakery". An empty PDFURL, or a name without a dot that is no web
    // address, raises in StripExtension.
    if (!isWebAddress(sample.PDFURL) || name.contains(u'.'))
        return StripExtension(name);
    // A web page for the PDF: the last part of its path, else the plan's own file name.
    const QString page = QUrl(sample.PDFURL).fileName();
    // QUrl leaves the query out, so "/view.php?f=a/b" on a web host, for which FileNameOf gives
    // "b", is keyed "view". A path ending in "/" has no last part and falls to the plan's file
    // name.
    if (!page.isEmpty())
        return page.contains(u'.') ? StripExtension(page) : page;
    return StripExtension(FileNameOf(sample.PlanURL));
}

} // namespace

QUrl webPageOf(const QString& address, bool localOnly)
{
    if (!isWebAddress(address))
        return QUrl();
    const QString name = FileNameOf(address);
    // A name the cache could hold, such as "Bakery.pdf", is no page here. "view.php?id=3" is one,
    // because "?" is not allowed in a file name.
    if (!localOnly && isSafeFileName(name) && name.contains(u'.'))
        return QUrl();
    return QUrl(address, QUrl::StrictMode);
}

SampleIndex LoadIndex(const platform::xml::XmlNode& root)
{
    SampleIndex index;
    index.modifiedId = root.attribute(u"modifiedid"_s);
    index.samples = std::make_shared<SampleCollection>();
    // The path starts at the document, not at root. Another value of v selects no plans and gives
    // an empty collection, not a fault.
    const platform::xml::XmlNodeList plans = root.ownerDocument().selectNodes(u"/samples[@v='2']/plan"_s);
    for (qsizetype i = 0; i < plans.length(); ++i) {
        const platform::xml::XmlNode plan = plans.item(i);
        auto sample = std::make_shared<clsSamplePlan>();
        for (platform::xml::XmlNode child = plan.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement()) {
                if (child.nodeType() == platform::xml::XmlNodeType::Text && child.nodeValue().trimmed().isEmpty())
                    continue;
                com::raise(com::ComError::TypeMismatch, u"WXN8_SamplePlans"_s,
                           u"The sample index holds text where a field was expected."_s);
            }
            sample->setField(child.nodeName(), child.text());
        }
        sample->key = keyOf(*sample);
        if (!sample->EditionID.isEmpty() && !isSafeEditionId(sample->EditionID)) {
            qCWarning(lcIndex).noquote() << "sample" << sample->key << "left out: edition id" << sample->EditionID;
            continue;
        }
        // The first sample wins: after "Bakery.pdf", "old/bakery.pdf" yields the same key, since
        // case is ignored.
        if (index.samples->contains(sample->key)) {
            qCWarning(lcIndex).noquote() << "sample" << sample->PlanName << "left out: its file name" << sample->key
                                         << "is given by an earlier sample";
            continue;
        }
        index.samples->add(sample, sample->key);
    }
    return index;
}

QString StripExtension(const QString& Filename)
{
    // Only the last dot counts: "a.b.pdf" gives "a.b", and ".pdf" gives an empty string.
    const qsizetype dot = Filename.lastIndexOf(u'.');
    if (dot < 0)
        com::raise(com::ComError::InvalidProcedureCall);
    return Filename.left(dot);
}

QString FileNameOf(const QString& address)
{
    // "/" takes precedence, so "a/b\c.pdf" gives "b\c.pdf". With neither separator slash is -1,
    // and mid(0) returns the whole address.
    qsizetype slash = address.lastIndexOf(u'/');
    if (slash < 0)
        slash = address.lastIndexOf(u'\\');
    return address.mid(slash + 1);
}

bool isSafeEditionId(const QString& editionId)
{
    // At least one character is required, so callers that accept an empty id test for it
    // themselves. Without dots and slashes an id cannot lead to a parent or nested folder.
    static const QRegularExpression pattern(u"^[A-Za-z0-9_-]+$"_s);
    return pattern.match(editionId).hasMatch();
}

bool isSafeFileName(const QString& fileName)
{
    static const QRegularExpression pattern(u"^[A-Za-z0-9 _.-]+$"_s);
    // "." and ".." consist of allowed characters, so the pattern alone would let them through.
    return fileName != u"."_s && fileName != u".."_s && pattern.match(fileName).hasMatch();
}

} // namespace WXN8_SamplePlans
