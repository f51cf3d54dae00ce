#pragma once

#include <QtCore/QString>

namespace WXN8_PlanData {

class PlanData;

/** A plan kept in a word-processor document written as a plan file of its edition. */
class WordDocConversion
{
public:
    /**
     * Writes the plan as plan XML at `target`: the edition's seed plan, whose tables and charts its workbook serves,
     * given the document's plan settings, topics, cover and legal pages, charts, organisation charts and pyramids, the
     * tables the user added and the document's outline. Raises when the plan keeps no document, the seed plan cannot
     * be read or the file cannot be written.
     */
    static void savePlanFile(PlanData& plan, const QString& seedPlan, const QString& target);
};

} // namespace WXN8_PlanData
