// Runs a script file with a Response-like and a WScript-like object and prints what the script wrote.
// On a script error prints "line N: description" and exits with 1.

#include "platform/script/ScriptHost.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QTextStream>

#include <cstdio>

namespace {

// Keeps a reference to the caller's string, which must outlive it. WScript appends to the same
// string, so the output of both stays in the order the script wrote it.
class Response : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Buffer READ buffer)

public:
    explicit Response(QString& sink) : m_sink(sink) {}
    QString buffer() const { return m_sink; }
    Q_INVOKABLE void Output(const QString& s) { m_sink += s; }
    Q_INVOKABLE void OutputLine(const QString& s) { m_sink += s + QStringLiteral("\r\n"); }

private:
    QString& m_sink;
};

class WScript : public QObject
{
    Q_OBJECT

public:
    explicit WScript(QString& sink) : m_sink(sink) {}
    // Eight defaulted parameters stand in for a variable argument list. Invalid QVariants are
    // skipped, so Echo 3, "items" gives "3 items" without trailing blanks.
    Q_INVOKABLE void Echo(const QVariant& a = QVariant(), const QVariant& b = QVariant(), const QVariant& c = QVariant(),
                          const QVariant& d = QVariant(), const QVariant& e = QVariant(), const QVariant& f = QVariant(),
                          const QVariant& g = QVariant(), const QVariant& h = QVariant())
    {
        QStringList parts;
        for (const QVariant* v : {&a, &b, &c, &d, &e, &f, &g, &h})
            if (v->isValid())
                parts.push_back(com::CStr(*v));
        m_sink += parts.join(u' ') + u'\n';
    }

private:
    QString& m_sink;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Fixes the default locale before the host exists, so that code using it does not follow the
    // machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTextStream out(stdout);
    if (argc != 2) {
        QTextStream(stderr) << "usage: vbsrun FILE\n";
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << file.fileName() << "\n";
        return 2;
    }
    const QString code = QString::fromUtf8(file.readAll());

    // Declared before the objects that refer to it, and those before the host that receives their
    // addresses, so destruction runs in the safe reverse order.
    QString written;
    Response response(written);
    WScript wscript(written);
    platform::script::ScriptHost host;
    host.AddObject(QStringLiteral("Response"), &response);
    host.AddObject(QStringLiteral("WScript"), &wscript);
    int status = 0;
    try {
        host.ExecuteStatement(code);
    } catch (const com::ComError& e) {
        // Appended after whatever the script wrote before failing, so both appear on standard
        // output. Status 1 stays distinct from 2, which means wrong usage or an unreadable file.
        written += QStringLiteral("line %1: %2\n").arg(host.Error().Line).arg(e.description());
        status = 1;
    }
    // Nothing is printed until the script has ended.
    out << written;
    out.flush();
    return status;
}

#include "vbsrun.moc"
