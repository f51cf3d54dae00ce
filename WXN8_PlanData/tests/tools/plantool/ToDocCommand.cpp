// plantool todoc [--markup] PLAN DOCUMENT [TEMPLATE]: the plan XML of an XML plan loaded into a new
// word-processor plan document, written as DOCUMENT: in bookmark form, in markup form with --markup, or in the
// form of the TEMPLATE document it starts from. The plan's items go in child by child; its current outline goes
// first, row by row in outline order, so that each item takes its place under its parent.
// plantool todoc --publish [--markup] PLAN DOCUMENT: the document built from the plan's publish outline by the store
// of a plan bound to it, item by item as the export hands it over, then the headers and footers, the contents, the
// plan's settings, what its items hold beyond their titles and bodies, and its outlines with the items the document
// leaves out, in either form.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/docstore/PlanDocumentTemplate.h"
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_PlanData/relationships/MyChildren.h"

#include "platform/com/KeyedCollection.h"
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QSet>
#include <QtCore/QTextStream>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;

namespace {

void appendRows(QString& rows, IParentChild& group, const QString& parent, QSet<QString>& seen)
{
    const std::shared_ptr<MyChildren> children = group.GetChildren(parent);
    for (const auto& row : children->rows()) {
        const QString id = row->IDValue().toString();
        // Appendix copies of tables ("appendix.table") are made by the document itself.
        if (seen.contains(id) || id.contains(u'.'))
            continue;
        seen.insert(id);
        rows += u"<parentchild id=\""_s + id + u"\" type=\""_s + Helper::NodeTypeName(row->TypeID()) +
                u"\" parentid=\""_s + parent + u"\" order=\""_s + QString::number(row->Order()) + u"\"/>"_s;
        appendRows(rows, group, id, seen);
    }
}

/** The plan's current outline as one `relationships` element, parents before their children. */
QString outlineRows(PlanData& plan)
{
    const std::shared_ptr<IParentChild> group = plan.Data()->ParentChild();
    QString rows = u"<relationships>"_s;
    if (group) {
        group->Refresh();
        QSet<QString> seen;
        for (const QVariantList& root : *group->GetRootOutline()) {
            const QString id = root.value(0).toString();
            seen.insert(id);
            rows += u"<parentchild id=\""_s + id + u"\" type=\""_s + Helper::NodeTypeName(root.value(1).toInt()) +
                    u"\" parentid=\"\" order=\""_s + QString::number(root.value(2).toInt()) + u"\"/>"_s;
            appendRows(rows, *group, id, seen);
        }
    }
    return rows + u"</relationships>"_s;
}

/** The plan's elements as a document plan loads them: tree charts stand alone, relationships come first. */
QString planXml(const platform::xml::XmlNode& root, const QString& rows)
{
    QString xml = u"<plandata>"_s + rows;
    for (platform::xml::XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString name = child.nodeName();
        if (name == u"organizationalcharts"_s || name == u"strategypyramids"_s) {
            for (platform::xml::XmlNode chart = child.firstChild(); !chart.isNull(); chart = chart.nextSibling()) {
                if (chart.isElement())
                    xml += chart.xml();
            }
        } else if (name != u"relationshipGroups"_s && name != u"relationships"_s) {
            xml += child.xml();
        }
    }
    return xml + u"</plandata>"_s;
}

/** The export's header and footer fragment: the plan's title in the header, the page number in the footers. */
QString headerFooterFragment(const QString& title)
{
    const auto element = [](const QString& name, const QString& middle, const QString& right) -> QString {
        return u"<"_s + name + u" fontName=\"Arial\" fontSize=\"10\" fontBold=\"False\" fontItalic=\"False\">"_s +
               u"<leftText/><middleText>"_s + platform::xml::escapeText(middle) + u"</middleText><rightText>"_s +
               right + u"</rightText></"_s + name + u'>';
    };
    return u"<planoutline>"_s + element(u"header"_s, title, QString()) +
           element(u"footer"_s, QString(), u"Page [PAGE#]"_s) + element(u"appendixheader"_s, u"Appendix"_s, QString()) +
           element(u"appendixfooter"_s, QString(), u"Page [PAGE#]"_s) + u"</planoutline>"_s;
}

int toDocFromPublishXml(PlanData& plan, bool markup, const QString& target)
{
    const std::shared_ptr<PlanOutline> outline = plan.Outline();
    platform::xml::XmlDocument publish;
    if (!outline) {
        QTextStream(stderr) << "the plan has no outline\n";
        return 1;
    }
    outline->Refresh();
    if (!publish.loadXML(outline->Serialize(1024))) {
        QTextStream(stderr) << "the plan's publish outline does not read\n";
        return 1;
    }
    auto document = std::make_shared<platform::wordproc::WordDocument>();
    if (markup)
        *document = PlanDocumentTemplate(true);
    PlanData built;
    built.setDocument(QVariant::fromValue(document));
    IData& store = *built.Data();
    store.Deserialize(u"<tablestyle id=\"100\">Table Classic 1</tablestyle>"_s);
    const platform::xml::XmlNodeList items = publish.documentElement().selectNodes(u"//planoutline/planitem"_s);
    for (const platform::xml::XmlNode& item : items)
        store.Deserialize(QString(u"<planoutline>"_s + item.xml() + u"</planoutline>"_s));
    store.Deserialize(headerFooterFragment(plan.Execute(u"PlanTitle"_s).toString()));
    store.Deserialize(u"<planoutline><createtoc/></planoutline>"_s);
    store.Deserialize(plan.Data()->PlanSettings()->Serialize());
    if (auto* kept = dynamic_cast<WordDocData*>(&store)) {
        kept->keepItemFieldsOf(*plan.Data());
        kept->keepOutlinesOf(plan);
        kept->KeepPlanPart();
    }
    QString error;
    if (!platform::wordproc::DocxWriter::save(*document, target, &error)) {
        QTextStream(stderr) << "cannot write " << target << ": " << error << '\n';
        return 1;
    }
    return 0;
}

int toDocCommand(const QStringList& arguments)
{
    QStringList args = arguments;
    const bool markup = args.removeAll(u"--markup"_s) > 0;
    const bool publish = args.removeAll(u"--publish"_s) > 0;
    if (publish) {
        if (args.size() != 2)
            return plantool::usageError();
        PlanData plan;
        if (!plantool::openPlan(plan, args.at(0)))
            return 1;
        return toDocFromPublishXml(plan, markup, args.at(1));
    }
    if (args.size() < 2 || args.size() > 3 || (markup && args.size() == 3))
        return plantool::usageError();
    PlanData plan;
    platform::xml::XmlDocument source;
    if (!plan.OpenPlan(args.at(0)) || !plan.Data() || !source.load(args.at(0))) {
        QTextStream(stderr) << "cannot open " << args.at(0) << '\n';
        return 1;
    }
    auto document = std::make_shared<platform::wordproc::WordDocument>();
    if (markup)
        *document = PlanDocumentTemplate(true);
    if (args.size() == 3) {
        platform::wordproc::DocxReader reader;
        const auto read = reader.load(args.at(2));
        if (!read) {
            QTextStream(stderr) << "cannot read " << args.at(2) << ": " << reader.error() << '\n';
            return 1;
        }
        *document = *read;
    }
    PlanData target;
    WordDocData store;
    store.setParent(&target);
    store.Init(&target, document);
    store.Deserialize(planXml(source.documentElement(), outlineRows(plan)));
    QString error;
    if (!platform::wordproc::DocxWriter::save(*document, args.at(1), &error)) {
        QTextStream(stderr) << "cannot write " << args.at(1) << ": " << error << '\n';
        return 1;
    }
    return 0;
}

const plantool::Command registered(
    "todoc", "todoc [--markup] PLAN DOCUMENT [TEMPLATE] | todoc --publish [--markup] PLAN DOCUMENT", toDocCommand);

} // namespace
