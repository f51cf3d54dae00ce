#pragma once

#include <QtCore/QString>

#include <functional>

class QDialog;

namespace WXN8_App::Collaborate {

/** A text of the program's "collaborate" group, or of a sub-group of it ("advanced", "members", "member"). */
QString collaborateText(const QString& id, const QString& group = QString(), const QString& subGroup = QString());

/** Runs the collaboration windows modally; tests install a runner that drives them. */
using ModalRunner = std::function<void(QDialog& dialog)>;
void setModalRunner(ModalRunner runner);
void runModal(QDialog& dialog);

} // namespace WXN8_App::Collaborate
