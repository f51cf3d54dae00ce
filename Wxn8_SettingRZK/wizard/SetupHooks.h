#pragma once

#include <QtCore/QString>

#include <functional>

class QWidget;

namespace Wxn8_SettingRZK {

/** How the setup wizard asks the user its closing questions; tests answer through setQuestion. */
class SetupHooks
{
public:
    enum class Buttons { YesNoCancel, OkCancel };
    enum class Answer { Yes, No, Ok, Cancel };
    using Question = std::function<Answer(QWidget* parent, const QString& title, const QString& text, Buttons)>;

    /** An empty function brings back the message box. */
    static void setQuestion(Question question);
    static Answer ask(QWidget* parent, const QString& title, const QString& text, Buttons buttons);
};

} // namespace Wxn8_SettingRZK
