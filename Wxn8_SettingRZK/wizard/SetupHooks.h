#pragma once

#include <QtCore/QString>

#include <functional>

class QDialog;
class QWidget;

namespace Wxn8_SettingRZK {

/**
 * How the setup wizard asks the user its closing questions and how its window is run; tests and the program's
 * unattended runs answer through setQuestion and setModalRunner.
 */
class SetupHooks
{
public:
    enum class Buttons { YesNoCancel, OkCancel, Ok };
    enum class Answer { Yes, No, Ok, Cancel };
    using Question = std::function<Answer(QWidget* parent, const QString& title, const QString& text, Buttons)>;

    /** An empty function brings back the message box. */
    static void setQuestion(Question question);
    static Answer ask(QWidget* parent, const QString& title, const QString& text, Buttons buttons);

    using ModalRunner = std::function<void(QDialog& dialog)>;
    /** An empty function brings back the dialog's own modal loop. */
    static void setModalRunner(ModalRunner runner);
    static void runModal(QDialog& dialog);
};

} // namespace Wxn8_SettingRZK
