#pragma once

#include <zel/FullParamWgt.h>

#include <QString>

#include <array>
#include <optional>
#include <utility>

class FloatValueEditor;
class PositionedSlider;

// The labelled row of a parameter made of three numbers, such as a point:
// Cartesian X, Y and Z or axial-radial A and R, each component with its own
// quantity type, range and editor. The value text gives each component in
// the preferred units of its quantity type. Focusing an editor asks the
// viewer for a picked point, which fills all components at once.
class ZELGUIAPPLICATION_EXPORT Float3ParamWgt : public FullParamWgt
{
    Q_OBJECT

public:
    enum CoordSystem : int { Cartesian = 0, AxialRadial = 1 }; // other values keep the tool tips

    // The first flag has no effect. withSlider: one slider shared by the
    // three editors; defaultBlank: editors start empty instead of at 0.
    explicit Float3ParamWgt(bool unusedFlag = false, QWidget* parent = nullptr, const char* name = nullptr,
                            QString objectPath = QString(), QString quantityType = QString(), bool withSlider = true,
                            bool defaultBlank = false);
    ~Float3ParamWgt() override;

    QString getValue() const override;

    // A component index 0, 1 or 2 sets that component, -1 all three; any other does nothing.
    // The units become the quantity type's preferred unit.
    void setQuantityType(const QString& quantityType, int index);
    void setUnits(const QString& units, int index);

    // Value texts with units, converted to the component's preferred units; a
    // text that is no number with units leaves that bound as it was.
    void setXRange(const QString& min, const QString& max);
    void setYRange(const QString& min, const QString& max);
    void setZRange(const QString& min, const QString& max);
    void setXRange(float min, float max, const QString& units = QString());
    void setYRange(float min, float max, const QString& units = QString());
    void setZRange(float min, float max, const QString& units = QString());
    // Each component takes the range of the named model variable.
    void setRangesFromVariables(const QString& x, const QString& y, const QString& z);

    void setCoordSystem(CoordSystem system); // also sets the editors' tool tips
    CoordSystem coordSystem() const { return m_coordSystem; }
    void setXToolTip(const QString& tip);
    void setYToolTip(const QString& tip);
    void setZToolTip(const QString& tip);
    void enableX(bool enabled);
    void enableY(bool enabled);
    void enableZ(bool enabled);
    void showX(bool shown);
    void showY(bool shown);
    void showZ(bool shown); // without Z the value text has two components
    void setSliderVisibility(bool visible);
    void setPickable(bool pickable); // whether focusing the row starts picking

    // A picked point in preferred units; path and flag are not used.
    void setPickedValue(float* point, const QString& path, bool flag) override;
    // Starts or stops picking; the editors are pale yellow while it runs.
    void setPicking(bool on) override;
    // A picked point in the data file's length units, converted to preferred
    // units and, in axial-radial coordinates, to A and R by the engine about
    // the reference. The units pair is not used.
    void setPickedValueInBaseUnits(float* point, const QString& reference,
                                   const std::pair<QString, QString>& units) override;

public Q_SLOTS:
    // Sets every shown component (X, Y and, when Z is shown, Z) and announces
    // the new value once.
    void setFloatValues(float* values);

protected:
    // "x [u], y [u], z [u]": each piece converted to its component's preferred
    // units; a missing piece, or one that is no number, sets 0.
    bool doSetValue(const QString& value) override;

private Q_SLOTS:
    void focusIn();
    void emitValueChange(); // announces the value unless several components are being set

private:
    void setRange(int index, const QString& min, const QString& max);
    std::optional<float> toPreferredUnits(int index, const QString& valueText) const;
    void showComponent(FloatValueEditor& editor, int index, const QString& piece);
    QString getPrefUnits(int index, bool withBrackets) const;
    QString componentText(int index) const;
    bool isZShown() const;
    void setToolTips(const QString& x, const QString& y, const QString& z);

    FloatValueEditor* m_xEditor = nullptr;
    FloatValueEditor* m_yEditor = nullptr;
    FloatValueEditor* m_zEditor = nullptr;
    std::array<QString, 3> m_units;
    std::array<QString, 3> m_quantityTypes;
    CoordSystem m_coordSystem = Cartesian;
    bool m_pickable = true;
    bool m_settingValues = false;
    PositionedSlider* m_slider = nullptr; // lives beside the row, see PositionedSlider::keepWithRow

    std::array<FloatValueEditor*, 3> editors() const { return {m_xEditor, m_yEditor, m_zEditor}; }
};
