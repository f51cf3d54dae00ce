#pragma once

// The generated plans of the benchmarks: the outline benchmarks' 2,000 topics in 20 chapters and 200 tables, and
// topics added one by one as an import adds them.

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringBuilder>
#include <QtCore/QtGlobal>

namespace benchplan {

constexpr int kChapters = 20;
constexpr int kTopics = 2000;
constexpr int kTables = 200;

inline QByteArray id(char kind, int n)
{
    return kind + QByteArray::number(n).rightJustified(31, '0');
}

/** Chapters of 100 topics (ten sections of ten), a table under every tenth topic; a quarter of the topics
 *  carry a qualifier, which half of them fail. */
inline QByteArray planText()
{
    QByteArray text;
    text.reserve(4 * 1024 * 1024);
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plandata ver=\"8.00.00\" product=\"VZT\">\r\n";
    text += "\t<plansettings>\r\n\t\t<setting id=\"Inventory\"><type>11</type><value>True</value></setting>\r\n"
            "\t\t<setting id=\"appdataversion\"><type>3</type><value>905</value></setting>\r\n\t</plansettings>\r\n";
    const QByteArray paragraph =
        QByteArray("<p>Our market is growing steadily &amp; our sales plan follows it closely.</p>").repeated(8);
    text += "\t<topics>\r\n";
    for (int i = 0; i < kTopics; ++i) {
        text += "\t\t<topicitem id=\"" + id('T', i) + "\">\r\n\t\t\t<title><![CDATA[Topic " + QByteArray::number(i) +
                "]]></title>\r\n\t\t\t<useradded>False</useradded>\r\n\t\t\t<text><![CDATA[" + paragraph +
                "]]></text>\r\n";
        if (i % 4 == 0)
            text += "\t\t\t<otherproperties>\r\n\t\t\t\t<prop name=\"Inventory\" qualify=\"True\"><type>11</type>"
                    "<value>" +
                    QByteArray(i % 8 == 0 ? "False" : "True") + "</value></prop>\r\n\t\t\t</otherproperties>\r\n";
        text += "\t\t</topicitem>\r\n";
    }
    text += "\t</topics>\r\n\t<tables>\r\n";
    for (int i = 0; i < kTables; ++i)
        text += "\t\t<tableitem id=\"" + id('S', i) + "\">\r\n\t\t\t<title><![CDATA[Table " + QByteArray::number(i) +
                "]]></title>\r\n\t\t\t<useradded>False</useradded>\r\n\t\t\t<views>1</views>\r\n"
                "\t\t\t<groupid>G</groupid>\r\n\t\t</tableitem>\r\n";
    text += "\t</tables>\r\n\t<relationships>\r\n";
    const auto row = [&](const QByteArray& key, const char* type, const QByteArray& parent, int order) {
        text += "\t\t<parentchild id=\"" + key + "\" type=\"" + type + "\" parentid=\"" + parent + "\" order=\"" +
                QByteArray::number(order) + "\"/>\r\n";
    };
    const int perChapter = kTopics / kChapters;
    for (int i = 0; i < kTopics; ++i) {
        const int inChapter = i % perChapter;
        if (inChapter == 0)
            row(id('T', i), "topic", QByteArray(), i / perChapter + 1);
        else if (inChapter % 10 == 1)
            row(id('T', i), "topic", id('T', i - inChapter), inChapter / 10 + 1);
        else
            row(id('T', i), "topic", id('T', i - (inChapter - 1) % 10), (inChapter - 1) % 10);
        if (i % 10 == 9)
            row(id('S', i / 10), "table", id('T', i), 20);
    }
    text += "\t</relationships>\r\n</plandata>\r\n";
    return text;
}

/** Adds `topics` topics, every fourth one a chapter with the next three under it, each saved as it is made. */
inline void addTopicsTo(WXN8_PlanData::PlanData& plan, int topics)
{
    const auto store = plan.Data()->Topics();
    QString chapter;
    for (int i = 0; i < topics; ++i) {
        const QString id = QStringLiteral("5%1").arg(i, 31, 10, QLatin1Char('0'));
        auto topic = store->Add(id, i % 4 == 0 ? QString() : chapter);
        topic->setTitle(QStringLiteral("Topic %1").arg(i));
        topic->setText(QStringLiteral("<P>Paragraph of topic %1.</P>").arg(i));
        store->Save(topic);
        if (i % 4 == 0)
            chapter = id;
    }
    if (store->Count() != topics)
        qFatal("topics were lost");
}

} // namespace benchplan
