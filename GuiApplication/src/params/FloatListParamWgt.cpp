/*
 * A float row for a whole list of numbers: it gives FloatParamWgtBase a list editor when an edit
 * begins and shortens repeated numbers in the display.
 */
#include <zel/FloatListParamWgt.h>

#include <zel/FloatListWgtStack.h>
#include <zel/QStringUtils.h>
#include <zel/StringConversions.h>

FloatListParamWgt::FloatListParamWgt(QWidget* parent, const char* name, QString objectPath, QString quantityType,
                                     bool showUnits, bool valexEnabled, bool defaultBlank)
    : FloatParamWgtBase(parent, name, std::move(objectPath), std::move(quantityType), nullptr, valexEnabled,
                        showUnits, defaultBlank, false, false, true)
    , m_stackDefaultBlank(defaultBlank)
{
}

FloatWgtStackBase* FloatListParamWgt::getStack()
{
    // Each edit gets its own stack, since the base releases it when the edit ends.
    if (!m_stack)
        m_stack = new FloatListWgtStack(this, getName().toLatin1().constData(), m_stackDefaultBlank);
    return m_stack;
}

void FloatListParamWgt::releaseStack()
{
    // The base still hides the stack after releasing it, so the deletion has to wait for the event
    // loop.
    if (m_stack)
        m_stack->deleteLater();
    m_stack = nullptr;
}

// Runs of equal entries compacted: "1,1,1,2" gives "3*1, 2".
std::string FloatListParamWgt::formatValue(const std::string& numbers)
{
    QString result;
    QString previous;
    int count = 0;
    for (const QString& entry : QStringUtils::qStringToQStringVector(zel::MakeQString(numbers), QLatin1Char(','))) {
        // Entries are compared as text, so "1" and "1.0" do not form a run. The row's m_value
        // keeps the full list.
        if (count > 0 && entry == previous) {
            ++count;
            continue;
        }
        QStringUtils::concatValues(result, previous, count);
        previous = entry;
    }
    // The loop writes a run when the next one begins, so the last is written here.
    QStringUtils::concatValues(result, previous, count);
    return zel::MakeStdString(result);
}
