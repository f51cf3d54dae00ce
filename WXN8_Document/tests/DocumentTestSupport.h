#pragma once

#include "testsupport/PrintQt.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"

#include <QtCore/QCryptographicHash>

#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace documenttest {

inline const QString kTemplateFolder = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan");
inline const QString kSamplePlan = kTemplateFolder + QStringLiteral("/Samples/HarbourStreetBakery.sbp");
inline const QString kSeedWorkbook = kTemplateFolder + QStringLiteral("/default.xlsx");
/** The bakery sample's own workbook, the seed's model with its figures. */
inline const QString kSampleWorkbook = kTemplateFolder + QStringLiteral("/Samples/HarbourStreetBakery.xlsx");
/** The plan a new plan of the edition starts from. */
inline const QString kSeedPlan = kTemplateFolder + QStringLiteral("/default.xml");
inline const QString kSales = QStringLiteral("20000000000000000000000000000400");
inline const QString kCash = QStringLiteral("20000000000000000000000000001100");
/** The sample plan's sales chart. */
inline const QString kSalesChart = QStringLiteral("30000000000000000000000000000400");

/** A writable copy of `source` in `dir` under `name`. */
inline QString copyInto(const QTemporaryDir& dir, const QString& source, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(source, path)) << source.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

/** The sample edition, loaded from its source folder. */
inline std::shared_ptr<WXN8_Template::Template> sampleEdition()
{
    auto edition = std::make_shared<WXN8_Template::Template>();
    EXPECT_TRUE(edition->Init(QStringLiteral("SBP"), kTemplateFolder));
    return edition;
}

/** A hash of the file's bytes; empty for a file that does not open. */
inline QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

/** A plan opened from a copy of `planFile`, bound with a copy of `workbook` (a new plan's: the seed workbook). */
struct BoundPlan
{
    explicit BoundPlan(const QString& planFile = kSamplePlan, const QString& workbook = kSampleWorkbook)
    {
        planPath = copyInto(dir, planFile, QStringLiteral("plan.sbp"));
        bookPath = copyInto(dir, workbook, QStringLiteral("plan.xlsx"));
        opened = plan.OpenPlan(planPath) && wrapper.InitBookviewMaster(bookPath, &plan);
    }

    QTemporaryDir dir;
    QString planPath;
    QString bookPath;
    WXN8_PlanData::PlanData plan;
    WXN8_Document::WorkbookWrapper wrapper;
    bool opened = false;
};

using WXN8_Document::Document;
using WXN8_Document::DocumentHooks;
using WXN8_Document::MessageAnswer;
using WXN8_Document::MessageRequest;

/** Records the messages and addresses of the document and answers with `answer`. */
struct Hooks
{
    Hooks()
    {
        DocumentHooks::current().message = [this](const MessageRequest& request) {
            ids << request.id;
            texts << request.text;
            return answers.value(request.id, answer);
        };
        DocumentHooks::current().openUrl = [this](const QUrl& url) {
            urls << url.toString(QUrl::FullyEncoded);
            return true;
        };
    }
    ~Hooks() { DocumentHooks::reset(); }

    QStringList ids;
    QStringList texts;
    QStringList urls;
    MessageAnswer answer = MessageAnswer::Ok;
    /** Answers of particular messages, by id. */
    QMap<QString, MessageAnswer> answers;
};

/** A sample plan copied with its name into a folder of its own, opened in a document of the sample edition. */
struct OpenedPlan
{
    explicit OpenedPlan(const QString& source = kSamplePlan, bool withWorkbook = false)
    {
        planPath = copyInto(dir, source, QStringLiteral("Bakery.sbp"));
        if (withWorkbook)
            copyInto(dir, kSeedWorkbook, QStringLiteral("Bakery.xlsx"));
        document.setTemplate(sampleEdition());
    }
    bool open() { return document.OpenPlan(planPath); }

    QTemporaryDir dir;
    QString planPath;
    Document document;
};

} // namespace documenttest
