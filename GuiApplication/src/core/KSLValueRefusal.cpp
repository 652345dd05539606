/*
 * Connects Qt strings with the KSL value and list types, which work on std::string, and brings
 * their refusals back to the user interface. The make functions return either a checked object or
 * a refusal, while the refusal functions hand out just the text. showKSLRefusal() tells the user
 * and raises the counter that kslRefusalsTold() returns.
 */
#include <zel/KSLValueRefusal.h>

#include <zel/ExpectImpl.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>

#include "core/KSLRefusalsTold.h"
#include "core/MessageBoxes.h"

namespace zel {

KSLMade<KSLValue> makeKSLValue(const QString& text, const QString& what)
{
    return KSLValue::make(text.toStdString(), what.toStdString());
}

KSLMade<KSLValue> makeQuotedKSLValue(const QString& text, const QString& what)
{
    return KSLValue::makeQuoted(text.toStdString(), what.toStdString());
}

KSLMade<KSLList> makeKSLList(const QStringList& items, const QString& what)
{
    std::vector<std::string> texts;
    texts.reserve(std::size_t(items.size()));
    for (const QString& item : items)
        texts.push_back(item.toStdString());
    return KSLList::make(std::move(texts), what.toStdString());
}

QString qText(const KSLValue& value)
{
    return QString::fromStdString(value.text());
}

QString qText(const KSLList& list)
{
    return QString::fromStdString(list.text());
}

QString qCompactText(const KSLList& list)
{
    return QString::fromStdString(list.compactText());
}

QStringList kslListItems(const QString& text)
{
    QStringList items;
    // Empty pieces, such as two separators in a row can leave, are dropped, so the result holds
    // only items with text.
    for (const QString& item : QStringUtils::qStringToQStringVector(text, QLatin1Char(KSLList::c_separator)))
        if (!item.isEmpty())
            items << item;
    return items;
}

QString kslValueRefusal(const QString& value, const QString& what)
{
    // The made value is discarded; only its refusal text is wanted.
    return QString::fromStdString(makeKSLValue(value, what).refusal());
}

QString kslItemRefusal(const QString& item, const QString& what)
{
    return QString::fromStdString(KSLList::itemRefusal(item.toStdString(), what.toStdString()));
}

bool fitsKSLList(const QString& item)
{
    // One separator or control character is enough to rule the item out: a separator inside an
    // item would split it in two when the list is read back. An empty item has no such character
    // and passes.
    for (const QChar c : item) {
        if (c == QLatin1Char(KSLList::c_separator) || QStringUtils::isControlCharacter(c))
            return false;
    }
    return true;
}

namespace {
// Not reset anywhere here, so a single reading says little: compare one taken before an action
// with one taken after it.
unsigned s_refusalsTold = 0;
} // namespace

unsigned kslRefusalsTold()
{
    return s_refusalsTold;
}

void showKSLRefusal(const QString& text)
{
    // Counted before the modal box opens, so code that runs while the box is up already sees the
    // new number.
    ++s_refusalsTold;
    MessageBoxes::showMessageBox(QUserMsg("Error"), text, ErrorTypeError);
}

bool refuseKSLValue(const QString& value, const QString& what)
{
    return refuseKSL(makeKSLValue(value, what));
}

void reportUncheckedKSL(const QString& writer, const QString& refusal)
{
    // Goes to the expectation mechanism and not through showKSLRefusal(), so the counter of
    // refusals told stays as it was.
    ExpectImpl::expectFail("a value its caller did not refuse reached " + writer.toStdString()
                               + ", which sent nothing: " + refusal.toStdString(),
                           __FILE__, __LINE__);
}

} // namespace zel
