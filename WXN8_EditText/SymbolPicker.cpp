/*
 * Shows a fixed set of symbols as a grid of small buttons and emits symbolChosen with the one
 * clicked. The dialog inserts nothing itself; whoever connects to the signal does that. Since a
 * click doesn't close the window, several symbols can be chosen in a row.
 */
#include "WXN8_EditText/SymbolPicker.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QToolButton>

namespace WXN8_EditText {

namespace {

// Each literal line in symbols() holds ten entries too, so it fills one row of the grid.
constexpr int kColumns = 10;

} // namespace

const QStringList& SymbolPicker::symbols()
{
    // Money, marks, measures, arrows and typography a plan's text uses.
    static const QStringList all = QString::fromUtf8("$ € £ ¥ ¢ © ® ™ § ¶ "
                                                     "° ± × ÷ ≈ ≠ ≤ ≥ ‰ µ "
                                                     "¼ ½ ¾ ¹ ² ³ • · … † "
                                                     "– — ‘ ’ “ ” « » ← → "
                                                     "↑ ↓ ✓ ✗ ★ ☐ ☑ Δ Σ π")
                                       .split(u' ', Qt::SkipEmptyParts);
    // The space that ends each literal line but the last is needed: without it "¶" and "°" would
    // become one entry.
    return all;
}

SymbolPicker::SymbolPicker(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("SymbolPicker"));
    setWindowTitle(tr("Insert Symbol"));
    setModal(false);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(6, 6, 6, 6);
    const QStringList& all = symbols();
    for (int i = 0; i < all.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(all.at(i));
        button->setObjectName(QStringLiteral("symbol%1").arg(i));
        button->setFixedSize(28, 28);
        // A click leaves the keyboard focus where it was instead of moving it to the button.
        button->setFocusPolicy(Qt::NoFocus);
        const QString symbol = all.at(i);
        connect(button, &QToolButton::clicked, this, [this, symbol] { emit symbolChosen(symbol); });
        // Filled row by row: index 22, "¾", lands in row 2, column 2, both counted from 0.
        grid->addWidget(button, i / kColumns, i % kColumns);
    }
}

} // namespace WXN8_EditText
