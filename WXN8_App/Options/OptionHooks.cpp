/*
 * Asks an OK/Cancel question through an installed callback if there is one, else through a message
 * box whose default button is OK. The callback is one function-local static shared by the whole
 * program, so it stays in force until replaced.
 */
#include "WXN8_App/Options/OptionHooks.h"

#include "common/widgets/PlainMessageBox.h"

#include <QtWidgets/QMessageBox>

namespace WXN8_App::Options {

namespace {

OptionQuestion& installed()
{
    static OptionQuestion question;
    return question;
}

} // namespace

bool askOption(QWidget* parent, const QString& title, const QString& text)
{
    if (installed())
        return installed()(title, text);
    return common::PlainMessageBox::question(
               parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

void setOptionQuestion(OptionQuestion question)
{
    installed() = std::move(question);
}

} // namespace WXN8_App::Options
