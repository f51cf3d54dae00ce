/*
 * Runs a resource reader over a small form and checks what reaches the controls. The fixture loads
 * form.xml, frmTest builds controls that are found by object name, and run() calls Init and then
 * Go, after which a test reads the controls or the messages and typed entries the reader
 * collected. Controls start with known texts or none, so one that was left alone can be told from
 * one that was set. The OtherResources tests use a bare QObject and inline XML, as they look only
 * at what the reader collects.
 */
#include "common/widgets/ResXMLDeserialize.h"
#include "common/widgets/ResourceReceiver.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

using common::ResXMLDeserialize;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// A user control that takes typed entries and has a caption of its own.
class ctlFont : public QWidget, public common::ResourceReceiver
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    using QWidget::QWidget;
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    // Keeps each entry it is handed, in order, so a test can see both the content and how often
    // the control was reached.
    void DeserializeResources(const XmlNode& resourceData) override { received.append(resourceData); }

    QList<XmlNode> received;

private:
    QString m_caption;
};

// Holds one control or more of each kind the reader is tested on. The object names are the keys,
// so renaming one here breaks its match with the XML and with the lookups in the tests.
class frmTest : public QWidget
{
    Q_OBJECT

public:
    frmTest()
    {
        auto* layout = new QVBoxLayout(this);
        // Names the widget and puts it in the layout, which makes the form its parent;
        // findChildren and the clean-up at the end both depend on that.
        auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            layout->addWidget(w);
            return w;
        };
        add(new QLabel, "lblTitle");
        add(new QPushButton, "cmdOK");
        add(new QLineEdit, "txtName");
        auto* combo = static_cast<QComboBox*>(add(new QComboBox, "cboKind"));
        // These two items must be gone after a run, which proves that the list is cleared before
        // it is filled.
        combo->addItems({"old 1", "old 2"});
        // Three buttons share one name and differ only in their Index property, which makes them a
        // control array.
        for (int i = 0; i < 3; ++i)
            add(new QRadioButton(QString("size %1").arg(i)), "optSize")->setProperty("Index", i);
        add(new ctlFont, "ctlFont1");
        add(new ctlFont, "ctlFont2");
        auto* tabs = static_cast<QTabWidget*>(add(new QTabWidget, "tabMain"));
        for (const char* page : {"p0", "p1", "p2"})
            tabs->addTab(new QWidget, QString::fromLatin1(page));

        auto* toolbar = static_cast<QToolBar*>(add(new QToolBar, "tbMain"));
        QAction* file = addAction(toolbar, "file");
        file->setMenu(new QMenu(this));
        addAction(file->menu(), "new");
        addAction(file->menu(), "open");
        QAction* edit = addAction(toolbar, "edit");
        edit->setMenu(new QMenu(this));
        addAction(edit->menu(), "undo");
    }

    // Text and object name start out the same, so an action the reader didn't touch still shows
    // its key. The owner is also the parent, which lets findChild reach the action from the form.
    static QAction* addAction(QWidget* owner, const char* name)
    {
        auto* action = new QAction(QString::fromLatin1(name), owner);
        action->setObjectName(QString::fromLatin1(name));
        owner->addAction(action);
        return action;
    }

    // Finds a control by type and name; a negative index takes the first match, another one must
    // equal the Index property. A control without that property reads as 0, so index 0 also
    // matches it. Gives null when nothing fits, and callers that use the result directly count on
    // the control being there.
    template <class T> T* control(const char* name, int index = -1) const
    {
        for (T* candidate : findChildren<T*>(QString::fromLatin1(name))) {
            if (index < 0 || candidate->property("Index").toInt() == index)
                return candidate;
        }
        return nullptr;
    }
};

namespace {

class ResXMLDeserializeTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test goes on with an empty
    // document.
    void SetUp() override { ASSERT_TRUE(m_document.load(testsupport::fixture("form.xml"))); }
    // Init has to come before Go, as it hands over the form, the root element and the choice about
    // unclaimed entries. The reference returned is to the fixture's own reader, so results can be
    // read in the same expression.
    ResXMLDeserialize& run(bool keepUnclaimed)
    {
        m_deserialize.Init(&m_form, m_document.documentElement(), keepUnclaimed);
        m_deserialize.Go();
        return m_deserialize;
    }

    XmlDocument m_document;
    frmTest m_form;
    ResXMLDeserialize m_deserialize;
};

TEST_F(ResXMLDeserializeTest, SetsCaptionsTextsAndPropertiesByControlName)
{
    run(true);
    EXPECT_EQ(m_form.windowTitle(), "Test form");
    EXPECT_EQ(m_form.control<QLabel>("lblTitle")->text(), "Title text");
    EXPECT_EQ(m_form.control<QLabel>("lblTitle")->toolTip(), "A tip");
    EXPECT_EQ(m_form.control<QLineEdit>("txtName")->text(), "Plan name");
    // A property that is neither declared nor set reads as an invalid variant, so this shows that
    // none of that name was left on the form.
    EXPECT_FALSE(m_form.property("localized_elements").isValid());
}

TEST_F(ResXMLDeserializeTest, GoesOnPastAControlThatDoesNotExist)
{
    run(true);
    EXPECT_EQ(m_form.control<QPushButton>("cmdOK")->text(), "OK");
    EXPECT_FALSE(m_form.control<QPushButton>("cmdOK")->isEnabled());
}

TEST_F(ResXMLDeserializeTest, ListGetsClearedAndFilledWithItemData)
{
    run(true);
    const QComboBox* combo = m_form.control<QComboBox>("cboKind");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "One");
    EXPECT_EQ(combo->itemText(1), "Two");
    EXPECT_EQ(combo->itemText(2), "Three");
    EXPECT_EQ(combo->itemData(1).toInt(), 7);
    // An item without data gives an invalid variant, not a zero, which keeps it apart from an item
    // whose data is 0.
    EXPECT_FALSE(combo->itemData(0).isValid());
}

TEST_F(ResXMLDeserializeTest, NumberedItemSetsTheControlArrayElement)
{
    run(true);
    // Element 0 keeps the text from the constructor while element 2 changes, so the number picks
    // one control and not all that share the name.
    EXPECT_EQ(m_form.control<QRadioButton>("optSize", 0)->text(), "size 0");
    EXPECT_EQ(m_form.control<QRadioButton>("optSize", 2)->text(), "Large");
}

TEST_F(ResXMLDeserializeTest, NamedItemAppliesToTheUserControlItself)
{
    run(true);
    EXPECT_EQ(m_form.control<ctlFont>("ctlFont1")->caption(), "Font via item");
}

TEST_F(ResXMLDeserializeTest, TabCaptionsUntilTheFirstBadOne)
{
    run(true);
    const QTabWidget* tabs = m_form.control<QTabWidget>("tabMain");
    EXPECT_EQ(tabs->tabText(0), "General");
    EXPECT_EQ(tabs->tabText(1), "Advanced");
    // The third tab still has its constructor text, since captions stop being applied at the first
    // bad one.
    EXPECT_EQ(tabs->tabText(2), "p2");
}

TEST_F(ResXMLDeserializeTest, MessagesAreCollectedAndTheFirstOfOneIdStays)
{
    const auto messages = run(true).Messages();
    ASSERT_EQ(messages->count(), 2);
    const auto confirm = messages->item(QString("Confirm"));
    EXPECT_EQ(confirm->Title().toString(), "Confirm");
    EXPECT_EQ(confirm->prompt().toString(), "Are you sure?");
    EXPECT_TRUE(messages->contains("renamed"));
    EXPECT_EQ(messages->item(QString("renamed"))->prompt().toString(), "Saved.");
}

TEST_F(ResXMLDeserializeTest, TypedEntriesReachEveryControlOfThatClass)
{
    run(true);
    for (const char* name : {"ctlFont1", "ctlFont2"}) {
        const auto& received = m_form.control<ctlFont>(name)->received;
        // Exactly one entry each: both controls of the class are reached, and neither is reached
        // twice.
        ASSERT_EQ(received.size(), 1) << name;
        EXPECT_EQ(received.first().firstChild().nodeName(), "fontname");
    }
}

TEST_F(ResXMLDeserializeTest, UnclaimedTypedEntryIsKeptOnlyWhenAsked)
{
    const auto kept = run(true).TypeResourceXML();
    ASSERT_EQ(kept->count(), 1);
    EXPECT_TRUE(kept->contains("CTLUNKNOWN"));

    // A second reader starts with nothing collected, so the zero below comes from the false passed
    // to Init.
    ResXMLDeserialize other;
    other.Init(&m_form, m_document.documentElement(), false);
    other.Go();
    EXPECT_EQ(other.TypeResourceXML()->count(), 0);
}

TEST_F(ResXMLDeserializeTest, ToolbarItemsAndSubItemsByKey)
{
    run(true);
    // One search covers the toolbar and both menus, which works because each action name occurs
    // once on the form.
    const auto action = [&](const char* name) { return m_form.findChild<QAction*>(QString::fromLatin1(name)); };
    EXPECT_EQ(action("file")->text(), "File");
    EXPECT_EQ(action("new")->text(), "New");
    EXPECT_EQ(action("open")->text(), "Open");
    EXPECT_EQ(action("open")->toolTip(), "Open a plan");
    EXPECT_EQ(action("undo")->text(), "Undo");
    EXPECT_EQ(action("edit")->text(), "edit"); // the caption after the sub-items is not applied
}

TEST_F(ResXMLDeserializeTest, TypedEntryNamingTheFormAppliesToTheForm)
{
    XmlDocument document;
    // The type is written in capitals and still has to match the class frmTest. The entry nested
    // in it must then be applied to the form's own button.
    ASSERT_TRUE(document.loadXML("<resource id='frmTest'><resource type='FRMTEST'><Caption>Typed</Caption>"
                                 "<resource id='cmdOK'><caption>Go</caption></resource></resource></resource>"));
    ResXMLDeserialize typed;
    typed.Init(&m_form, document.documentElement(), true);
    typed.Go();
    EXPECT_EQ(m_form.windowTitle(), "Typed");
    EXPECT_EQ(m_form.control<QPushButton>("cmdOK")->text(), "Go");
    // Unclaimed entries are kept here, so a count of 0 means that the form claimed this one.
    EXPECT_EQ(typed.TypeResourceXML()->count(), 0);
}

TEST_F(ResXMLDeserializeTest, NothingToApplyChangesNothing)
{
    ResXMLDeserialize empty;
    empty.Init(&m_form, XmlNode(), true);
    empty.Go();
    // The button was created without a text, so an empty one means untouched.
    EXPECT_EQ(m_form.control<QPushButton>("cmdOK")->text(), "");
    EXPECT_EQ(empty.Messages()->count(), 0);
}

/** An engine-like target with no controls, reading its resources with other resources collected. */
ResXMLDeserialize otherResourcesOf(const QString& text, QObject& target, bool collect = true)
{
    XmlDocument document;
    EXPECT_TRUE(document.loadXML(text));
    // The option is set before Go reads the entries. The reader is returned by value, and the
    // tests read its collected results after this local document is gone.
    ResXMLDeserialize reader;
    reader.setCollectOtherResources(collect);
    reader.Init(&target, document.documentElement(), true);
    reader.Go();
    return reader;
}

TEST(OtherResources, PromptHoldsTheWholeElementWhileAMessageHoldsItsText)
{
    QObject engine;
    // The same prompt is read twice: a message gives the bare text, an entry of the other
    // resources gives the element with its tags.
    const auto reader = otherResourcesOf(
        "<resource><group type='msgbox'><message id='m'><prompt>Short text</prompt></message></group>"
        "<group type='otherResources'><entry id='note'><title>A note</title><prompt>Short text</prompt></entry>"
        "</group></resource>",
        engine);
    EXPECT_EQ(reader.Messages()->item(QString("m"))->prompt().toString(), "Short text");
    const auto note = reader.OtherResources()->item(QString("note"));
    EXPECT_EQ(note->prompt().toString(), "<prompt>Short text</prompt>");
    EXPECT_EQ(note->Title().toString(), "A note");
}

TEST(OtherResources, TableStylesEntryIsFoundWithoutRegardToCase)
{
    QObject engine;
    // Covers three rules at once: the group's type matches in any case, the first of two ids that
    // differ only in case stays, and a tableStyles element wins over a prompt in the same entry.
    const auto reader =
        otherResourcesOf("<resource><styles type='OTHERRESOURCES'>"
                         "<entry id='TableStyles'><tableStyles><tableStyleItem id='100'/></tableStyles></entry>"
                         "<entry id='tablestyles'><prompt>second</prompt></entry>"
                         "<entry id='both'><prompt>first</prompt><tableStyles/></entry>"
                         "</styles></resource>",
                         engine);
    ASSERT_TRUE(reader.OtherResources()->contains("tablestyles"));
    EXPECT_EQ(reader.OtherResources()->item(QString("tablestyles"))->prompt().toString(),
              "<tableStyles><tableStyleItem id=\"100\"/></tableStyles>");
    EXPECT_EQ(reader.OtherResources()->count(), 2); // the second "tablestyles" was dropped
    EXPECT_EQ(reader.OtherResources()->item(QString("both"))->prompt().toString(), "<tableStyles/>");
    EXPECT_EQ(reader.TypeResourceXML()->count(), 0);
}

TEST(OtherResources, WithoutTheOptionTheGroupIsAnUnclaimedTypedEntry)
{
    QObject engine;
    const QString text = "<resource><entries type='otherResources'><entry id='x'/></entries></resource>";
    const auto plain = otherResourcesOf(text, engine, false);
    EXPECT_EQ(plain.OtherResources()->count(), 0);
    // The key is asked for in lower case although the type is written otherResources, so this
    // lookup also ignores case.
    EXPECT_TRUE(plain.TypeResourceXML()->contains("otherresources"));
    const auto none = otherResourcesOf("<resource><caption>x</caption></resource>", engine);
    EXPECT_EQ(none.OtherResources()->count(), 0);
}

TEST(ResXMLMessageItem, NullIsRefusedAndKeepsTheText)
{
    common::ResXMLMessageItem item;
    EXPECT_EQ(item.prompt().toString(), "");
    // Sets a text first, so the check after the throw can tell a kept value from a cleared one.
    item.setPrompt(QString("Saved."));
    EXPECT_THROW(item.setPrompt(com::NullValue()), com::ComError);
    EXPECT_EQ(item.prompt().toString(), "Saved.");
}

} // namespace

#include "ResXMLDeserializeTest.moc"
