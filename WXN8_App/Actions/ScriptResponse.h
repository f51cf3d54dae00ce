#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

namespace WXN8_App::Actions {

/** The script actions' "Response": the members of the output buffer, callable by name from scripts. */
class ScriptResponse : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Buffer READ Buffer WRITE setBuffer)

public:
    ScriptResponse();
    ~ScriptResponse() override;

    Q_INVOKABLE void Output(const QString& text);
    Q_INVOKABLE void OutputLine(const QString& text);
    QString Buffer() const;
    void setBuffer(const QString& text);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void Finish();
    Q_INVOKABLE bool CanContinue() const;

private:
    QString m_text;
    bool m_finished = false;
};

} // namespace WXN8_App::Actions
