#pragma once

#include "Wxn8_Port/PlanRef.h"

#include "WXN8_PlanData/plan/PlanData.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <memory>

class QObject;

namespace porttest {

/** An item id of the fixture plans: kind digit 1 topic, 2 table, 3 chart, 4 page, and its number. */
QString id(int kind, int number);

/** A copy of a fixture plan in a temporary folder, opened, with its outline built. */
struct PlanCopy
{
    explicit PlanCopy(const QString& fixtureName);
    QTemporaryDir dir;
    QString path;
    Wxn8_Port::PlanRef plan;
    /** The title of the plan's item, "" when it has none. */
    QString title(const QString& itemId) const;
    /** The item's element as its store writes it. */
    QString itemXml(const QString& itemId) const;
    /** The value of an other setting as text ("" when missing). */
    QString otherSetting(qint32 group, const QString& key) const;
    /** The item ids of the outline in order. */
    QStringList outlineIds() const;
    /** The parent of an item in the outline ("" at the top). */
    QString parentOf(const QString& itemId) const;
};

/**
 * Answers the library's questions while alive: each yes/no question takes the next answer (No once they run
 * out); messages and questions are recorded.
 */
struct ScriptedUser
{
    explicit ScriptedUser(QList<bool> answers = {});
    ~ScriptedUser();
    QList<bool> answers;
    QStringList questions;
    QStringList messages;
};

/**
 * A picture outside any plan (37 by 23 pixels, so that it is told from the component's own) and the component
 * whose topics name it among scripts, event attributes and script links (hostile-markup-component.xml).
 */
struct HostileMarkup
{
    HostileMarkup();
    QTemporaryDir outside;
    QString picture;
    QString component;
    /** Pieces of the markup that no stored or shown text may hold. */
    QStringList marks() const;
};

/** The text of a Port.xml entry, read from the file beside the library. */
QString portText(const QString& group, const QString& id);

} // namespace porttest
