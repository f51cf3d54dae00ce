#pragma once

#include "WXN8_TaskWizard/TaskTree.h"

#include "platform/xml/XmlDocument.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

namespace tasktests {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

/** A small description: nested tasks, an unavailable one, a computed caption and availability, load actions. */
inline const char16_t* const kSmallTree = uR"(<wizard>
  <initialize type="run">start</initialize>
  <terminate type="run">stop</terminate>
  <step id="A"><caption>Alpha</caption><bold>true</bold>
    <step id="A1"><taskid>item-a1</taskid><caption>Alpha one</caption><initialize type="run">in-a1</initialize>
      <terminate type="run">out-a1</terminate></step>
    <step id="A2"><caption>Alpha two</caption>
      <step id="A21"><caption>Alpha two one</caption></step>
    </step>
  </step>
  <step id="H"><caption>Not offered</caption><available>0</available></step>
  <step id="B"><caption type="ask">caption-b</caption><available type="ask">available-b</available></step>
</wizard>)";

/** Stands in for the program's action engine: records what it runs and answers the computed values it is given. */
class Host
{
public:
    explicit Host(WXN8_TaskWizard::TaskTree& tree)
    {
        QObject::connect(&tree, &WXN8_TaskWizard::ITaskTree::Execute, [this](const XmlNode& source, XmlNode& result) {
            const QString what = source.text();
            ran.append(what);
            if (failing.contains(what))
                throw std::runtime_error("refused");
            if (!answers.contains(what))
                return;
            result = source.ownerDocument().createElement(QStringLiteral("result"));
            result.setText(answers.value(what));
        });
    }

    QStringList ran;
    QHash<QString, QString> answers;
    QStringList failing;
};

inline XmlNode parse(XmlDocument& document, const QString& text)
{
    if (!document.loadXML(text))
        return {};
    return document.documentElement();
}

} // namespace tasktests
