/*
 * Shows the check of each component as a row in a list and turns the list into an XML report.
 * TestComponents() takes the components from ComponentTable::build(), passes them one by one to
 * CheckComponent(), and then fills the two version fields. GetReport() reads everything back from
 * the widgets, so the report says what the window shows and has no rows until TestComponents() has
 * run. SaveReport() and EmailReport() both write it through writeReport() and speak to the user
 * through say().
 */
#include "WXN8_Diag/WXN8_VersionChecker.h"

#include "WXN8_Diag/ComponentTable.h"
#include "WXN8_Diag/DiagTexts.h"

#include "common/AppGlobal.h"
#include "common/RegAPI.h"
#include "common/SpecialFolder.h"
#include "common/widgets/PlainMessageBox.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTreeWidget>

using namespace Qt::StringLiterals;

namespace WXN8_Diag {

namespace {

// The order has to match the header labels set in the constructor.
enum Column { ColName, ColStatus, ColFile, ColVersion };

// Twips at 96 dots per inch.
constexpr int twips(int value)
{
    // An inch has 1440 twips, and 1440 / 96 = 15. So 7620 gives 508; a remainder is dropped.
    return value / 15;
}

void letPaint()
{
    // The checks run on the interface thread, so without this the rows would not be painted until
    // the whole run is over.
    QCoreApplication::processEvents();
}

} // namespace

// The child widgets get this widget as parent, which deletes them. They have no layout:
// resizeEvent() places them. The object names let them be found from outside.
WXN8_VersionChecker::WXN8_VersionChecker(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"WXN8_VersionChecker"_s);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"ListView1"_s);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {diagText(u"col_component"_s), diagText(u"col_status"_s), diagText(u"col_file"_s), diagText(u"col_version"_s)});
    m_list->header()->resizeSection(ColName, 230);
    m_list->header()->resizeSection(ColStatus, 150);
    m_list->header()->resizeSection(ColFile, 300);
    m_versionLabel = new QLabel(diagText(u"version"_s), this);
    m_versionLabel->setObjectName(u"lblVersion"_s);
    m_coreLabel = new QLabel(diagText(u"coreversion"_s), this);
    m_coreLabel->setObjectName(u"lblCoreVersion"_s);
    m_version = new QLineEdit(this);
    m_version->setObjectName(u"txtVersion"_s);
    m_coreVersion = new QLineEdit(this);
    m_coreVersion->setObjectName(u"txtCoreVersion"_s);
    for (QLineEdit* field : {m_version, m_coreVersion}) {
        field->setReadOnly(true);
        field->setBackgroundRole(QPalette::Button);
        field->setAutoFillBackground(true);
    }
    resize(twips(7620), twips(7845));
}

void WXN8_VersionChecker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The list gets all but a strip of 53 pixels at the bottom. At the starting height of 523 it
    // is 470 high, with the labels at 477 and the fields at 501. In a window lower than the strip
    // the height stays at 0 instead of going negative.
    const int listHeight = qMax(0, height() - twips(800));
    m_list->setGeometry(0, 0, width(), listHeight);
    m_versionLabel->setGeometry(0, listHeight + twips(105), twips(1335), twips(255));
    m_version->setGeometry(0, listHeight + twips(465), twips(2175), twips(285));
    m_coreLabel->setGeometry(twips(2400), listHeight + twips(105), twips(1335), twips(255));
    m_coreVersion->setGeometry(twips(2400), listHeight + twips(465), twips(2175), twips(285));
}

void WXN8_VersionChecker::TestComponents(const QString& strEditionID)
{
    // Each run lists the components afresh.
    m_list->clear();
    // The components live only for this loop; the rows keep their texts, not the components.
    for (const auto& component : ComponentTable::build())
        CheckComponent(*component);

    using common::RegAPI::Hive;
    QString version;
    const QString editionKey = common::AppGlobal::ProductKey() + u'\\' + strEditionID;
    // The edition's version lies in a key below the product's own. A value that cannot be read
    // puts an error text in the field, and does not keep the other field from being filled.
    m_version->setText(common::RegAPI::QueryValue(Hive::Machine, editionKey, u"Version"_s, version)
                           ? version
                           : diagText(u"versionerror"_s));
    m_coreVersion->setText(
        common::RegAPI::QueryValue(Hive::Machine, common::AppGlobal::ProductKey(), u"Version"_s, version)
            ? version
            : diagText(u"coreversionerror"_s));
}

void WXN8_VersionChecker::CheckComponent(IComponent& component)
{
    // Given the list as parent, the item is appended to it and owned by it.
    auto* item = new QTreeWidgetItem(m_list);
    item->setText(ColName, component.Name());
    item->setText(ColFile, component.Filename());
    item->setText(ColVersion, component.Version());
    // The tool tip repeats the status because a loader message can be wider than the column.
    const auto setStatus = [item](const QString& status) {
        item->setText(ColStatus, status);
        item->setToolTip(ColStatus, status);
    };
    // This comes before Test() because some components, such as a FileComponent without a pattern,
    // leave the question of existence to the caller. The row then never shows the testing status.
    if (!QFileInfo::exists(component.Filename())) {
        setStatus(diagText(u"notfound"_s));
        letPaint();
        return;
    }
    // Painted before the test starts, so that a slow test can be seen to be running.
    setStatus(diagText(u"testing"_s));
    letPaint();
    // Only a com::ComError is turned into a reason for the row; any other exception passes on to
    // the caller.
    const auto test = [&component](QString& why) {
        try {
            return component.Test();
        } catch (const com::ComError& error) {
            why = error.description();
            return false;
        }
    };
    // Nothing here can be put right from the list (the program's classes are built in, not registered): a
    // failed test shows what it found.
    QString why;
    // The reason is read only after the test has run, as the condition is evaluated first.
    setStatus(test(why) ? diagText(u"functioning"_s) : why);
    letPaint();
}

// Names and paths are set as attributes and text of nodes, not pasted into a string, so a path
// with "&" or "<" still gives well-formed XML.
QString WXN8_VersionChecker::GetReport() const
{
    platform::xml::XmlDocument document;
    platform::xml::XmlNode root = document.createElement(u"dependencies"_s);
    root.setAttribute(u"Version"_s, m_version->text());
    root.setAttribute(u"CoreVersion"_s, m_coreVersion->text());
    document.appendChild(root);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        platform::xml::XmlNode file = document.createElement(u"File"_s);
        file.setAttribute(u"Path"_s, item->text(ColFile));
        file.setAttribute(u"Version"_s, item->text(ColVersion));
        file.setText(item->text(ColStatus));
        root.appendChild(file);
    }
    return document.xml();
}

QString WXN8_VersionChecker::writeReport(const QString& folder) const
{
    const QString path = folder + u"/report.xml"_s;
    platform::xml::XmlDocument document;
    // The report text is parsed back into a document because saving is done by the document, which
    // also gives the error text to raise.
    document.loadXML(GetReport());
    QString error;
    if (!document.save(path, &error))
        com::raise(com::ComError::ObjectErrorBase, u"WXN8_Diag"_s, error);
    return path;
}

void WXN8_VersionChecker::SaveReport()
{
    const QString desktop = common::SpecialFolder::FolderPath(common::SpecialFolder::Desktop);
    // Creates the folder when the user has none yet; one that exists is left as it is.
    QDir().mkpath(desktop);
    writeReport(desktop);
    say(diagText(u"saved"_s));
}

void WXN8_VersionChecker::EmailReport()
{
    // Not the process's private folder: the mail program reads the attachment after this program may have ended.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/wxn8"_s;
    QDir().mkpath(folder);
    // A failed write raises here, so no mail is opened without its attachment.
    const QString path = writeReport(folder);
    const QString mail = QStandardPaths::findExecutable(u"xdg-email"_s);
    // Each item reaches the program as one argument with no shell between, so spaces in the texts
    // need no quoting. The recipient comes last, after the options.
    const QStringList arguments{u"--utf8"_s,
                                u"--subject"_s,
                                diagText(u"mailsubject"_s),
                                u"--body"_s,
                                diagText(u"mailbody"_s),
                                u"--attach"_s,
                                path,
                                diagText(u"support"_s)};
    // Success only means that the process was started, not that a mail was written. Otherwise the
    // message names the report's path, so that the user can attach it by hand.
    if (mail.isEmpty() || !QProcess::startDetached(mail, arguments))
        say(diagText(u"nomail"_s).replace(u"#path#"_s, path));
}

void WXN8_VersionChecker::say(const QString& text)
{
    // With a hook set no box opens, so nothing waits for a click.
    if (m_message)
        m_message(text);
    else
        common::PlainMessageBox::information(this, u"WXN8_Diag"_s, text);
}

QStringList WXN8_VersionChecker::row(int index) const
{
    const QTreeWidgetItem* item = m_list->topLevelItem(index);
    // An index outside the list gives no item, and so an empty row.
    if (!item)
        return {};
    return {item->text(ColName), item->text(ColStatus), item->text(ColFile), item->text(ColVersion)};
}

int WXN8_VersionChecker::rowCount() const
{
    return m_list->topLevelItemCount();
}

} // namespace WXN8_Diag
