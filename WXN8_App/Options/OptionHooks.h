#pragma once

#include <QtCore/QString>

#include <functional>

class QWidget;

namespace WXN8_App::Options {

/**
 * The questions the option pages ask (OK and Cancel under a title of their own). The program asks with a message
 * box; an unattended run or a test installs its own answers.
 */
using OptionQuestion = std::function<bool(const QString& title, const QString& text)>;

/** True for OK. */
bool askOption(QWidget* parent, const QString& title, const QString& text);
/** Installs the answers; null restores the message box. */
void setOptionQuestion(OptionQuestion question);

} // namespace WXN8_App::Options
