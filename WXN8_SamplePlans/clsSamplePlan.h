#pragma once

#include "platform/com/KeyedCollection.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>

namespace platform::xml {
class XmlNode;
}

namespace WXN8_SamplePlans {

/** One sample of the index: its texts, the addresses and sizes of its files and the edition that caches them. */
class clsSamplePlan
{
public:
    QString key;
    QString PlanID;
    QString PlanName;
    QString PlanTitle;
    QString Desc;
    QString SIC;
    QString Category;
    QString Keywords;
    QString PDFURL;
    QString PlanURL;
    QString SpreadsheetURL;
    qint32 PDFSize = 0;
    qint32 PlanSize = 0;
    QString PlanType;
    QString EditionID;

    /** Sets the field named `name` (letter case ignored); false when no field has that name. */
    bool setField(const QString& name, const QString& value);
};

using SampleCollection = com::KeyedCollection<std::shared_ptr<clsSamplePlan>>;

/** What an index holds: its modification id and its samples, keyed without regard to case, in index order. */
struct SampleIndex
{
    QString modifiedId;
    std::shared_ptr<SampleCollection> samples;
};

/**
 * Reads the root of "sampleplans.xml": the `plan` children of a `samples` root whose `v` is "2", each keyed by its
 * PDF's file name without the extension. Samples whose edition id could name a folder outside the cache are left
 * out (an empty one is kept), as is, with a warning in the log, a sample whose key an earlier one has. A PDF given
 * as a web page (webPageOf) is keyed by the last part of its path, or else by the plan's file name. Raises 5 for a
 * PDF name without an extension and 13 for a `plan` holding text.
 */
SampleIndex LoadIndex(const platform::xml::XmlNode& root);

/**
 * The web page a sample's PDF address names, for the desktop's browser: an http or https address that the browser
 * window cannot fetch and show itself, since its samples come with the edition (`localOnly`) or the address names
 * no file that the cache could hold. Empty for any other address.
 */
QUrl webPageOf(const QString& address, bool localOnly);

/** The text before the last "."; raises 5 (invalid argument) when there is none. */
QString StripExtension(const QString& Filename);
/** The last part of an address, after its last "/", else after its last "\". */
QString FileNameOf(const QString& address);
/** True for a plain edition id: letters, digits, "_" and "-". */
bool isSafeEditionId(const QString& editionId);
/** True for a plain file name: letters, digits, blanks, "_", "-" and ".", never "." or "..". */
bool isSafeFileName(const QString& fileName);

} // namespace WXN8_SamplePlans
