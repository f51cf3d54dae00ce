// Probe for tests and for checking plans by hand.
//   plantool open FILE            prints the identity of the plan and the error of OpenPlan
//   plantool roundtrip FILE OUT   opens FILE and saves it to OUT; status 0 only when both succeed
#include "WXN8_PlanData/PlanData.h"

#include "platform/com/ComError.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtCore/QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;
using WXN8_PlanData::PlanData;

namespace {

int usage()
{
    QTextStream(stderr) << "usage: plantool open FILE | plantool roundtrip FILE OUT\n";
    return 2;
}

int openCommand(const QString& file)
{
    PlanData plan;
    const bool opened = plan.OpenPlan(file);
    const platform::xml::XmlNode error = plan.Error();
    QTextStream out(stdout);
    out << "OpenPlan=" << (opened ? "True" : "False") << '\n'
        << "PlanType=" << plan.PlanType() << '\n'
        << "MajorVersion=" << plan.MajorVersion() << '\n'
        << "PlanProduct=" << plan.PlanProduct() << '\n'
        << "Version=" << plan.Version() << '\n'
        << "PlanDataStorage=" << plan.PlanDataStorage() << '\n'
        << "PlanLocaleID=" << plan.PlanLocaleID() << '\n'
        << "ErrorNumber=" << (error.isNull() ? QString() : error.selectSingleNode(u"number"_s).text()) << '\n'
        << "ErrorDescription=" << (error.isNull() ? QString() : error.selectSingleNode(u"description"_s).text())
        << '\n';
    return 0;
}

int roundtripCommand(const QString& file, const QString& target)
{
    PlanData plan;
    if (!plan.OpenPlan(file)) {
        QTextStream(stderr) << "cannot open " << file << '\n';
        return 1;
    }
    try {
        plan.SavePlan(target);
    } catch (const com::ComError& error) {
        QTextStream(stderr) << "cannot save " << target << ": " << error.description() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == u"open"_s)
        return openCommand(args.at(1));
    if (args.size() == 3 && args.at(0) == u"roundtrip"_s)
        return roundtripCommand(args.at(1), args.at(2));
    return usage();
}
