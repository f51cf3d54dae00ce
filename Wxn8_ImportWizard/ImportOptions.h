#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Wxn8_ImportWizard {

/** The import kinds an option offers; the name of the option's first child names its kind. */
enum ImportEnum : qint32 {
    EnumPlandata = 0,
    EnumExcel = 1,
    EnumDeserialize = 2,
    EnumTransform = 3,
    EnumCustom = 4,
    EnumQuickBooks = 5,
    EnumDataExchange = 6,
};

/**
 * The import-options document: an "options" root with one "option" per import offered, each with its kind
 * element first, then "caption" and "description". Read only.
 */
namespace ImportOptions {

/**
 * Parses the text and checks it against the schema file; a text that fails either gives an empty document (no
 * root), never an error. An empty schema path checks nothing.
 */
platform::xml::XmlDocument load(const QString& text, const QString& schemaPath);
/** The captions of the options, in document order. */
QStringList captions(const platform::xml::XmlDocument& options);
/** The option of list row `index` (from 0), or a null node. */
platform::xml::XmlNode option(const platform::xml::XmlDocument& options, qint32 index);
ImportEnum kind(const platform::xml::XmlNode& option);
/** A child element's text ("caption", "description"), empty when missing. */
QString childText(const platform::xml::XmlNode& option, const QString& name);
/** The first "filter" under any child of the option. */
QString filter(const platform::xml::XmlNode& option);

/** The numbers a plan file's acceptance is decided by. */
struct PlanKey
{
    QString editionId;  // the plan's "EditionID" setting, as stored
    qint32 version = 0; // its major version, 0 when its type is unknown
};

/**
 * Whether a plan option accepts a plan: empty when a template matches its region, product and version, else the
 * key of the message that refuses it. `targetVersion` is the open plan's major version.
 */
QString refusal(const platform::xml::XmlNode& option, const PlanKey& plan, qint32 targetVersion);

/** The major version of a plan type (99 to 103 give 4 to 8), 0 for any other. */
qint32 planVersion(qint32 planType);

} // namespace ImportOptions

} // namespace Wxn8_ImportWizard
