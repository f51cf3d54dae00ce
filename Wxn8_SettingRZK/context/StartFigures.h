#pragma once

#include <QtCore/QString>

namespace WXN8_Document {
class Document;
}

namespace Wxn8_SettingRZK {

/**
 * The tables' figures while Plan Setup moves the plan's start: each stays under its own month and year. The tables
 * as they were when the wizard opened are kept, so that every new start is laid out from them (a start chosen and
 * then taken back loses nothing), and closing without keeping the answers puts them back.
 */
namespace StartFigures {

/** The wizard opens on the plan's start as it is now. */
void open();
/**
 * The plan's settings "StartingMonth" and "StartingYear" were answered: the figures of the tables follow them, and the
 * months that come in take the inputs of the month next to them. Answers what the user is told of it: the rows whose
 * figures left, the Past Performance years that left and the months filled; "" when no figure left or came in.
 */
QString follow();
/** The wizard closes without keeping its answers: the tables as they were when it opened. */
void putBack();
/** The wizard has closed. */
void release();
/**
 * The plan's start was answered outside the wizard (on the workspace's set-up page of `document`'s plan), moved from
 * `month` of `year`: the figures of the tables follow it as in the wizard, and what left or came in is said in the
 * wizard's words, once the event under way is over. The way back through the wizard's No is not offered there.
 */
void followOutside(WXN8_Document::Document& document, int month, int year);

} // namespace StartFigures

} // namespace Wxn8_SettingRZK
