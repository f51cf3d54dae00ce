/*
 * Prepares an import and moves its item list to and from component documents. Init builds the list
 * from the plans set so far, and PopulateItems fills it from the source outline and gives each
 * entry its default treatment. Deserialize instead brings a document to the current form in steps,
 * checks its version and editions, and hands the text to the list. Refusals are left in the error
 * flag and reason rather than raised. The plans and the locale must be set before Init, because
 * the list receives them there.
 */
#include "Wxn8_Port/engine/Import.h"

#include "Wxn8_Port/PortTexts.h"
#include "Wxn8_Port/SafeNames.h"
#include "Wxn8_Port/document/PlanItems.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"
#include "platform/com/Interruption.h"
#include "platform/com/Variant.h"
#include "platform/xml/XsltTransform.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using platform::xml::XmlNodeList;

namespace Wxn8_Port {

namespace {

// As large as the longest text the XML reader takes in one piece; past it reading takes minutes.
constexpr qint64 kImportDefaultMaxComponentBytes = qint64(128) << 20;
// Atomic because the limit is shared by all Import objects in the process, and may be set while
// another thread reads it.
std::atomic<qint64> s_importMaxComponentBytes{kImportDefaultMaxComponentBytes};

} // namespace

qint64 Import::maxComponentBytes()
{
    return s_importMaxComponentBytes.load();
}

void Import::setMaxComponentBytes(qint64 bytes)
{
    s_importMaxComponentBytes.store(bytes);
}

// Judges size alone: a path that is not a file returns true, and a file exactly at the limit
// passes. The limit is read once, so the test and the message use the same value. The message
// gives it in units of 1 << 20 bytes to three digits: the default shows as 128, and 1500000 bytes
// as 1.43.
bool Import::acceptFileSize(const QString& path)
{
    m_error = false;
    m_errorReason.clear();
    const qint64 limit = maxComponentBytes();
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= limit)
        return true;
    m_errorReason = PortTexts::text(u"deserialize"_s, u"cannot-too-large"_s)
                        .replace(u"#FILE#"_s, info.fileName())
                        .replace(u"#LIMIT#"_s, QString::number(double(limit) / (1 << 20), 'g', 3));
    m_error = true;
    return false;
}

Import::Import(QObject* parent) : QObject(parent) {}

Import::~Import()
{
    if (m_items)
        m_items->KillChildren();
}

PlanRef Import::SourcePlandata()
{
    if (!m_sourcePlan)
        m_sourcePlan = std::make_shared<PlanData>();
    return m_sourcePlan;
}

PlanRef Import::TargetPlandata()
{
    if (!m_targetPlan)
        m_targetPlan = std::make_shared<PlanData>();
    return m_targetPlan;
}

// The handler gets a reference to the local parameter, so it can put another plan in its place;
// without a handler the same plan comes back.
PlanRef Import::AttemptConversion(PlanRef PlanData)
{
    emit attemptConversion(PlanData);
    return PlanData;
}

// Each call builds a new list, so entries of an earlier one are gone and pointers from Items() no
// longer hold. The list's signals are passed on with the same references, which lets a handler's
// changes reach the list.
void Import::Init()
{
    m_items = std::make_unique<ImportItems>();
    connect(m_items.get(), &ImportItems::afterOtherItems, this, [this](qint32& group) { emit afterOtherItems(group); });
    connect(m_items.get(), &ImportItems::beforeItemSerialize, this, [this](Node& item, XmlDocument& document) {
        emit beforeItemSerialize(item, document);
    });
    // Conversion comes before the list is set up, so that both the entries and the edition id are
    // taken from the converted plan.
    if (hasData(m_sourcePlan))
        m_sourcePlan = AttemptConversion(m_sourcePlan);
    m_items->Init(m_targetPlan, m_sourcePlan, m_localeId);
    if (hasData(m_sourcePlan)) {
        const QString edition = PlanItems::GetOtherSetting(prefPlan, u"EditionID"_s, m_sourcePlan.get());
        m_sourceEditionId = SafeNames::isEditionId(edition) ? edition : QString();
    }
}

int Import::versionDigit(qint32 planType)
{
    switch (planType) {
    case 99:
        return 4;
    case 100:
        return 5;
    case 101:
        return 6;
    case 102:
        return 7;
    case 103:
        return 8;
    default:
        return 0;
    }
}

com::KeyedCollection<QVariant> Import::AddMapRow(const QString& SourceID, const QString& TargetID)
{
    com::KeyedCollection<QVariant> row;
    row.add(SourceID, u"SourceID"_s);
    row.add(TargetID, u"TargetID"_s);
    row.add(QVariantList{0, 1}, u"TargetList"_s);
    return row;
}

// Lists the source's qualified nodes that have a relationship, each with its id in the target.
// Does nothing before Init or without source data. The target plan must be set, as its outline
// decides what may become of each entry.
void Import::PopulateItems(ImportType type)
{
    Q_UNUSED(type);
    if (!m_items || !hasData(m_sourcePlan))
        return;
    // The map file is named by the source's edition: only an id of the plain pattern names one.
    XmlDocument map;
    const QString edition = PlanItems::GetOtherSetting(prefPlan, u"EditionID"_s, m_sourcePlan.get());
    if (SafeNames::isEditionId(edition)) {
        // The name joins the lower-case edition id and the version digit: for plan type 102 it
        // ends in "7.xml".
        QString name =
            u"Import\\"_s + edition.toLower() + QString::number(versionDigit(m_sourcePlan->PlanType())) + u".xml"_s;
        emit getAppDataXML(name, map);
    }
    QHash<QString, QString> targets;
    // The first row for a source id wins; later ones are skipped. With no map document the loop
    // does not run.
    for (XmlNode row = map.documentElement().firstChild(); !row.isNull(); row = row.nextSibling()) {
        if (row.isElement() && row.nodeName() == u"map"_s && !targets.contains(row.attribute(u"source"_s)))
            targets.insert(row.attribute(u"source"_s), row.attribute(u"target"_s));
    }

    const auto nodes = m_sourcePlan->Outline()->QualifiedItems();
    for (const Node& node : nodes ? nodes->items() : QList<Node>()) {
        if (!com::CBool(node->HasRelationship()))
            continue;
        // An id without a map row stands for itself, so the same item is looked for in the target.
        const QString targetId = targets.value(node->ID(), node->ID());
        const Entry entry = m_items->Add(node, nullptr, false, true);
        // The target is set before decide, which reads the entry's qualified and unqualified
        // state.
        entry->SetTarget(m_targetPlan, targetId, node.get());
        decide(entry, *node, targetId);
    }
}

// Sets the entry's starting choice and what the user may change about it, with a reason text for
// display. Every branch sets all the fields through one lambda, so nothing is left over from an
// earlier decision.
void Import::decide(const Entry& entry, const OutlineNodeItem& node, const QString& targetId)
{
    const auto reasons = PortTexts::load()->resources(u"import-reasons"_s);
    auto set =
        [&](bool import, bool addAsNew, bool allowMap, bool allowAdd, const Node& target, const char16_t* reason) {
            entry->setImport(import);
            entry->setAddAsNew(addAsNew);
            entry->setAllowMap(allowMap);
            entry->setAllowAdd(allowAdd);
            entry->setTargetItem(target);
            entry->setReason(reason ? reasons->ItemValue(QString::fromUtf16(reason)) : QString());
        };
    const auto outline = m_targetPlan->Outline();
    switch (node.NodeType()) {
    // A topic qualified in the target overwrites it, one present but unqualified is left out, and
    // one the target lacks is added as new.
    case nodeTopic:
        if (entry->TargetQualified()) {
            const auto qualified = outline->QualifiedItems();
            set(true, false, true, true, qualified ? qualified->Item(targetId) : nullptr, u"tpc-targetQualified");
        } else if (entry->TargetUnqualified()) {
            set(false, false, false, true, nullptr, u"tpc-targetUnqualified");
        } else {
            set(true, true, true, true, nullptr, u"tpc-targetAddAsNew");
        }
        break;
    case nodeLegalPage:
    case nodeCoverPage:
    case nodeChart:
    case nodeTable:
    case nodeOrgChart:
    case nodeStrategyPyramid: {
        // The order of tests matters. An item already placed in the target is overwritten even
        // when the user had added it to the source; only one absent from the whole outline gets as
        // far as the IsAddedByUser test.
        const auto placed = outline->Nodes() ? outline->Nodes()->Item(targetId) : nullptr;
        const auto all = outline->GetNodeItems(nodeAll);
        if (placed)
            set(true, false, false, false, placed, u"tbl-cht-pyr-org-lgl-cvr-targetTrue");
        else if (all && all->contains(targetId))
            set(false, false, false, false, nullptr, u"targetTrue-unqualified");
        else if (node.IsAddedByUser())
            set(true, true, false, true, nullptr, u"tbl-cht-pyr-org-lgl-cvr-AddedByUser");
        else
            set(false, false, false, false, nullptr, u"tbl-cht-pyr-org-lgl-cvr-targetFalse");
        break;
    }
    // Other node types start switched off, without target or reason, but may still be added.
    default:
        set(false, false, false, true, nullptr, nullptr);
        break;
    }
}

QString
Import::Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName, const QVariant& PublishContent)
{
    if (!m_items)
        Init();
    emit beforeSerialize();
    const QString text = m_items->Serialize(SerializeOptions, Level, RootTagName, PublishContent);
    emit afterSerialize();
    return text;
}

// Keeps only the text for the reason id; the caller must return by itself.
void Import::reject(const QString& reasonId)
{
    m_errorReason = PortTexts::text(u"deserialize"_s, reasonId);
    m_error = true;
}

// Document and text are replaced together and only on success, since Deserialize checks the
// document but gives the list the text. A result without a root element counts as failure.
bool Import::upgrade(const QString& styleSheet, XmlDocument& document, QString& text)
{
    const QString path = QDir(PortTexts::libraryFolder()).filePath(styleSheet);
    platform::xml::XsltTransform transform;
    if (!transform.load(path))
        return false;
    XmlDocument result = transform.transformToDocument(document);
    if (result.documentElement().isNull())
        return false;
    document = result;
    text = document.xml();
    return true;
}

void Import::Deserialize(QString& SerializedData)
{
    m_error = false;
    m_errorReason.clear();
    if (!m_items)
        Init();
    XmlDocument document;
    if (!document.loadXML(SerializedData)) {
        reject(u"cannot-invalid-pdp"_s);
        return;
    }
    XmlNode root = document.documentElement();
    if (root.nodeName() == u"items"_s && root.attribute(u"filter"_s) == u"collab"_s) {
        reject(u"cannot-older-version-pdc"_s);
        return;
    }
    // The oldest form may need both style sheets: if this one yields Version 7, the next step
    // takes it further. That is why root and version are read again after each upgrade.
    if (root.nodeName() == u"items"_s) {
        // A missing or failing style sheet leaves the document in a form that cannot be read.
        if (!upgrade(u"v6ComponentTrans.xsl"_s, document, SerializedData)) {
            reject(u"cannot-older-version"_s);
            return;
        }
        root = document.documentElement();
    }
    bool numeric = false;
    double version = root.attribute(u"Version"_s).toDouble(&numeric);
    if (numeric && version == 7) {
        if (!upgrade(u"v7ComponentTrans.xsl"_s, document, SerializedData)) {
            reject(u"cannot-older-version"_s);
            return;
        }
        root = document.documentElement();
        version = root.attribute(u"Version"_s).toDouble(&numeric);
    }
    // The root name is tested before the number, so a document with another root is refused as
    // older even when it has no Version.
    if (root.nodeName() != u"importitems"_s) {
        reject(u"cannot-older-version"_s);
        return;
    }
    if (!numeric) {
        reject(u"cannot-invalid-pdp"_s);
        return;
    }
    // Version 8 itself passes, while 8.1 is refused as newer.
    if (version > 8) {
        reject(u"cannot-newer-version"_s);
        return;
    }
    const XmlNodeList editions = root.selectNodes(u"editions/edition"_s);
    if (editions.length() > 0) {
        // Only ids of the plain pattern reach the host.
        QStringList ids;
        for (qsizetype i = 0; i < editions.length(); ++i) {
            const QString edition = editions.item(i).attribute(u"id"_s);
            if (SafeNames::isEditionId(edition))
                ids.append(edition);
        }
        // Starts as a refusal: a document that names editions is read only if a handler allows it,
        // and one whose ids all fail the pattern is refused without asking. A document naming none
        // skips this check.
        bool allowImport = false;
        if (!ids.isEmpty())
            emit validateEditionID(ids, allowImport);
        if (!allowImport) {
            reject(u"cannot-edition-mismatch"_s);
            return;
        }
    }
    // The signal takes its arguments by reference, hence the local variables. The second value is
    // capped: 40 gives 40 and 41, 100 gives 100 twice.
    m_items->setProgress([this](qint32 percent) {
        qint32 first = percent;
        qint32 second = std::min(percent + 1, 100);
        QString caption = u"Deserialize"_s;
        emit progressBar(first, second, caption);
    });
    bool read = false;
    try {
        read = m_items->Deserialize(SerializedData, m_targetPlan);
    } catch (const com::ComError& error) {
        // An interruption ends the reading quietly and is reported below; any other error goes on
        // to the caller.
        if (error.number() != com::Interruption::ErrorNumber)
            throw;
    }
    m_items->setProgress({});
    // The pair of -1 values marks the end of the progress, and is sent whether or not the reading
    // succeeded.
    qint32 done = -1;
    qint32 alsoDone = -1;
    QString caption = u"Deserialize"_s;
    emit progressBar(done, alsoDone, caption);
    // Tested before the read result, which is also false after an interruption; otherwise the
    // reason would call the document invalid.
    if (com::Interruption::requested()) {
        reject(u"cannot-interrupted"_s);
        return;
    }
    if (!read) {
        reject(u"cannot-invalid-pdp"_s);
        return;
    }
    const QString edition = root.attribute(u"EditionID"_s);
    m_sourceEditionId = SafeNames::isEditionId(edition) ? edition : QString();
}

// The source plan comes first when it has data. Without one the entries come from a read document,
// whose items are on the list's stage; null before Init.
PlanRef Import::sourceStore() const
{
    if (hasData(m_sourcePlan))
        return m_sourcePlan;
    return m_items ? m_items->Stage() : nullptr;
}

} // namespace Wxn8_Port
