#pragma once

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/BuilderDialogs.h"
#include "WXN8_Workbook/definitions/IBookviewMaster.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/io/WorkbookFile.h"

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace workbooktest {

/** The texts of a list, in order. */
inline QStringList items(const WXN8_Workbook::StringCollectionPtr& list)
{
    QStringList out;
    if (list) {
        for (const QString& item : *list)
            out << item;
    }
    return out;
}

inline QString seedPath()
{
    return QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/default.xlsx");
}

/** The bakery sample's workbook: the seed's model with a company's figures in every input. */
inline QString sampleBookPath()
{
    return QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/Samples/HarbourStreetBakery.xlsx");
}

/** The garden service sample's workbook: a business already trading, with a loan and a van bought in its cash flow. */
inline QString gardenBookPath()
{
    return QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/Samples/GreenLaneGardenServices.xlsx");
}

/** Saves the book and opens the file again, as a plan's workbook is. */
inline std::shared_ptr<platform::sheet::Book> saveAndReopen(const platform::sheet::Book& book)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    platform::sheet::io::WorkbookFile::save(book, path);
    return platform::sheet::io::WorkbookFile::load(path);
}

/** A workbook master that holds a view of its book and records what it is asked. */
class RecordingMaster : public WXN8_Workbook::IBookviewMaster
{
public:
    explicit RecordingMaster(std::shared_ptr<platform::sheet::Book> book) : view(std::move(book)) {}

    platform::sheet::View* BookView() override { return &view; }
    QVariant Execute(const QString& action, const QVariantList& args) override
    {
        QStringList parts{action};
        for (const QVariant& arg : args)
            parts << arg.toString();
        calls << parts.join(u' ');
        return QVariant();
    }
    void RefreshTableTitles() override { calls << QStringLiteral("RefreshTableTitles"); }
    void RefreshTableDefinition(const QString& id) override { calls << u"RefreshTableDefinition " + id; }
    void RefreshChartTitles() override { calls << QStringLiteral("RefreshChartTitles"); }
    void RefreshChartDefinition(const QString& id) override { calls << u"RefreshChartDefinition " + id; }

    platform::sheet::View view;
    QStringList calls;
};

/** Scripted answers to the questions of TableDefinitions.Add. */
class ScriptedDialogs : public WXN8_Workbook::BuilderDialogs
{
public:
    QString chooseWorksheet(platform::sheet::View&, const QString& title) override
    {
        asked << u"worksheet " + title;
        return worksheet;
    }
    QString chooseTemplate(WXN8_Workbook::Builder&) override
    {
        asked << QStringLiteral("template");
        return templateId;
    }

    QString worksheet;
    QString templateId;
    QStringList asked;
};

/** A builder over a book, its master recording and its dialogs scripted. */
struct Fixture
{
    explicit Fixture(std::shared_ptr<platform::sheet::Book> book = std::make_shared<platform::sheet::Book>())
        : master(std::move(book)), dialogs(std::make_shared<ScriptedDialogs>())
    {
        builder.AttachMaster(&master);
        builder.setDialogs(dialogs);
    }

    platform::sheet::Book& book() { return master.view.book(); }

    RecordingMaster master;
    std::shared_ptr<ScriptedDialogs> dialogs;
    WXN8_Workbook::Builder builder;
};

/** A builder over the bakery sample's workbook, saved and opened again. */
inline std::unique_ptr<Fixture> sampleFixture()
{
    auto book = platform::sheet::io::WorkbookFile::load(sampleBookPath());
    return std::make_unique<Fixture>(saveAndReopen(*book));
}

} // namespace workbooktest
