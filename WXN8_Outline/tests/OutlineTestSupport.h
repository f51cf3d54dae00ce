#pragma once

#include "WXN8_Outline/Outline.h"

#include "WXN8_PlanData/plan/PlanData.h"
#include "testsupport/PrintQt.h"

#include "WXN8_Template/ItemTypeRule.h"
#include "WXN8_Template/ItemTypeRules.h"

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace outlinetest {

// Ids of the small fixture plan.
QString topic(int n);
QString table(int n);
QString chart(int n);
inline const QString kAppendix = QStringLiteral("40000000000000000000000000000005");
inline const QString kToc = QStringLiteral("40000000000000000000000000000003");
inline const QString kCover = QStringLiteral("40000000000000000000000000000001");

/** The edition's rules with switches changed by attributes, e.g. {"allowothers", "-1"}. */
std::shared_ptr<WXN8_Template::ItemTypeRules> rules(const QList<std::pair<QString, QString>>& changes = {});

/** A copy of a fixture plan in a temporary folder, opened. */
struct PlanCopy
{
    /** `source` is a fixture name or, when it holds a "/", a path. */
    explicit PlanCopy(const QString& source = QStringLiteral("small-plan.xml"));
    QTemporaryDir dir;
    QString path;
    WXN8_PlanData::PlanData plan;
    /** Saves the plan and runs `plantool outline` on it. */
    QString savedOutline();
    /** The saved outline as "level:title" entries. */
    QStringList savedTitles();
    /** Relationship rows of the main group as "key parent order", in file order, after a save. */
    QStringList savedRows();
};

/** An outline tree on a plan copy that rebuilds itself on every refresh, as its hosts do. */
struct TreeFixture
{
    explicit TreeFixture(std::shared_ptr<WXN8_Template::ItemTypeRules> rules = outlinetest::rules(),
                         const QString& fixtureName = QStringLiteral("small-plan.xml"));
    PlanCopy copy;
    WXN8_Outline::Outline tree;
    QStringList events;
    /** Every node as "indent key text", in tree order. */
    QStringList shape() const;
    void select(const QString& key);
    QString text(const QString& key) const;
};

/** Answers every yes/no question of the library with `answer` while alive and records the prompts. */
struct Answers
{
    explicit Answers(bool answer);
    ~Answers();
    QStringList prompts;
};

} // namespace outlinetest
