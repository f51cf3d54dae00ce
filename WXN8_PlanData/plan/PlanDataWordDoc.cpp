// The plan side of plans kept in word-processor documents: reading the document, the identity every such plan
// gets, building its store and outline, saving and letting go of the document.
#include "WXN8_PlanData/plan/PlanData.h"

#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/outline/OutlineCollection.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanTexts.h"

#include "platform/com/Variant.h"

#include "platform/com/ComError.h"
#include "platform/files/RegularFile.h"
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

#include <memory>

using namespace Qt::StringLiterals;
using platform::wordproc::WordDocument;

namespace WXN8_PlanData {

namespace {

constexpr qint32 kErrorWordProcessorPlan = 3000;

/** Documents attached by the open plans of the process, by canonical path: a second plan shares the first's. */
QHash<QString, std::weak_ptr<WordDocument>>& attachedDocuments()
{
    static QHash<QString, std::weak_ptr<WordDocument>> documents;
    return documents;
}

/** Whether the file is a compound file, as older word processors wrote their binary documents. */
bool isBinaryDocument(const QString& path)
{
    QFile file(path);
    return platform::files::RegularFile::openForReading(file) == platform::files::RegularFile::Open::Opened &&
           file.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

QString documentKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

bool PlanData::attachWordDocument(const QString& PlanFile)
{
    releaseWordDocument();
    const QString key = documentKey(PlanFile);
    if (const auto open = attachedDocuments().value(key).lock()) {
        // Another plan of the process holds the document: share it and leave it to that plan.
        m_wordDocument = open;
        m_foundOpen = true;
    } else {
        platform::wordproc::DocxReader reader;
        // A pipe or a device named as a plan never reaches the reader, which would wait on it.
        auto document = platform::files::RegularFile::isRegular(PlanFile) ? reader.load(PlanFile) : std::nullopt;
        if (!document) {
            const QString name = QFileInfo(PlanFile).fileName();
            setErrorElement(com::ComError::objectNumber(kErrorWordProcessorPlan),
                            isBinaryDocument(PlanFile)
                                ? PlanTexts::text(u"wordprocessorbinary"_s,
                                                  u"%1 is a word-processor document of the older binary kind."_s,
                                                  {name})
                                : PlanTexts::text(u"wordprocessornotread"_s,
                                                  u"The plan document %1 cannot be read: %2"_s,
                                                  {name, reader.error()}));
            return false;
        }
        m_wordDocument = std::make_shared<WordDocument>(std::move(*document));
        attachedDocuments().insert(key, m_wordDocument);
    }
    setWordDocIdentity();
    return true;
}

void PlanData::setWordDocIdentity()
{
    m_planType = wxnZEZA8;
    m_majorVersion = 8;
    m_version = u"8.00.00"_s;
    m_storage = u"WXNWordDoc"_s;
    m_productText = u"VZT"_s;
    m_product = wxnVZT;
}

void PlanData::buildWordDocStore()
{
    auto store = std::make_shared<WordDocData>();
    store->setParent(this);
    connect(
        store.get(), &WordDocData::progressBarChange, this, &PlanData::RaiseProgressBarChange, Qt::DirectConnection);
    store->Init(this, m_wordDocument);
    m_data = store;

    // An outline for each the document keeps, built from the document's rows; the current one is the one its body
    // shows. A document in markup form keeps one.
    m_outlines = std::make_shared<OutlineCollection>();
    QString shown;
    try {
        shown = store->shownOutlineID();
        m_repairs << store->partRepairs();
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanData::buildWordDocStore"_s);
    }
    addDocumentOutlines();
    m_outline = m_outlines->Item(shown);
    if (!m_outline)
        m_outline = m_outlines->ItemByIndex(1);
    // The plan setting names the outline the body shows.
    try {
        auto setting = shown.isEmpty() ? nullptr : store->PlanSettings()->Item(m_outlineSettingId);
        if (setting && com::CStr(setting->Value()) != shown) {
            setting->setValue(shown);
            store->PlanSettings()->Save(setting);
            store->setIsDirty(false);
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanData::buildWordDocStore"_s);
    }
}

void PlanData::addDocumentOutlines()
{
    auto* store = dynamic_cast<WordDocData*>(m_data.get());
    if (!store || !m_outlines)
        return;
    QStringList ids;
    try {
        ids = store->outlineIDs();
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanData::addDocumentOutlines"_s);
    }
    if (ids.isEmpty())
        ids << u"main"_s;
    // In the store's order, "main" first; the outlines there are already stay the same objects.
    QHash<QString, std::shared_ptr<PlanOutline>> held;
    for (qint32 i = m_outlines->Count(); i >= 1; --i) {
        const std::shared_ptr<PlanOutline> outline = m_outlines->ItemByIndex(i);
        held.insert(outline->ID(), outline);
        m_outlines->Remove(outline->ID());
    }
    for (const QString& id : std::as_const(ids)) {
        std::shared_ptr<PlanOutline> outline = held.take(id);
        if (!outline) {
            outline = std::make_shared<PlanOutline>();
            outline->setID(id);
            outline->setParent(this);
        }
        m_outlines->Add(outline, id);
    }
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        m_outlines->Add(it.value(), it.key());
}

void PlanData::adoptDocumentOutlines(PlanData& seed)
{
    auto* store = dynamic_cast<WordDocData*>(m_data.get());
    if (!store || !seed.Data())
        return;
    try {
        store->adoptOutlinesOf(*seed.Data());
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanData::adoptDocumentOutlines"_s);
    }
    addDocumentOutlines();
}

void PlanData::saveWordDocument(const QString& FileName)
{
    if (!m_wordDocument)
        com::raise(com::ComError::ObjectVariableNotSet);
    const bool elsewhere = !FileName.isEmpty() && FileName != m_planFile;
    const QString target = elsewhere ? FileName : m_planFile;
    if (auto* store = dynamic_cast<WordDocData*>(m_data.get())) {
        // The body shows the outline as it stands when it is written.
        store->arrangeBody();
        store->drawTreeChartPictures();
        store->KeepPlanPart();
    }
    // A received document's fields that bring in files or other programs' data are saved as the text they show.
    WordDocHelper::DropFetchingFields(*m_wordDocument);
    QString message;
    // A failed write is reported: the document on disk is left as it was.
    if (!platform::wordproc::DocxWriter::save(*m_wordDocument, target, &message)) {
        throw com::ComError(com::ComError::PathNotFound,
                            u"WXN8_PlanData.PlanData"_s,
                            message.isEmpty() ? com::ComError::standardText(com::ComError::PathNotFound) : message);
    }
    if (elsewhere) {
        attachedDocuments().remove(documentKey(m_planFile));
        m_planFile = FileName;
        attachedDocuments().insert(documentKey(m_planFile), m_wordDocument);
    }
    if (m_data)
        m_data->setIsDirty(false);
}

void PlanData::releaseWordDocument()
{
    if (!m_wordDocument)
        return;
    if (!m_handedOver && !m_foundOpen) {
        const QString key = documentKey(m_planFile);
        if (attachedDocuments().value(key).lock() == m_wordDocument)
            attachedDocuments().remove(key);
    }
    m_wordDocument.reset();
    m_handedOver = false;
}

} // namespace WXN8_PlanData
