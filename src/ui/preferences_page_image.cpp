/*
 * Builds the Transform, Adjustment and Frame pages through the binder's row helpers. Enabling and
 * visibility are binder rules, which applyRules reruns whenever the controlling check box or
 * drop-down changes, so each rule sees every control's current state. Gamma is bound by hand, as a
 * SliderPair in hundredths with its own storer. The frame's solid panel is named "panel:", so the
 * window sizes the page for it even though it is shown only for the second frame type.
 */
#include "ui/preferences_binder.h"
#include "ui/preferences_controls.h"
#include "ui/preferences_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>
#include <vector>

namespace zd {

namespace {

// Enables `rows` while `box` is ticked.
void EnableWhileTicked(PreferencesBinder& binder, QCheckBox* box, std::vector<FormRow> rows) {
    // The rows are moved into the rule, which keeps its own copy of the label and field pointers.
    binder.addRule([box, rows = std::move(rows)] {
        for (const FormRow& row : rows) {
            row.setEnabled(box->isChecked());
        }
    });
    // Any toggle reruns all of the binder's rules, not just this one. The box is the connection's
    // context, so the connection ends with the box, and the binder it refers to must outlive the
    // box.
    QObject::connect(box, &QCheckBox::toggled, box, [&binder] { binder.applyRules(); });
}

} // namespace

QWidget* BuildTransformPage(PreferencesBinder& binder) {
    PageLayout page(binder, "Transform");
    page.section();
    QCheckBox* rotate = binder.checkRow("Image Rotation", "Transform/Do Image Rotation").control;
    // Elements of a braced list are evaluated left to right, so the rows are created, and placed
    // in the grid, in the order written below the check box.
    EnableWhileTicked(
        binder, rotate,
        {binder
             .comboRow("Rotation Type", "Transform/Image Rotation Type",
                       {"Simple Rotation", "Advanced Rotation"})
             .row,
         binder.sliderRow("Rotation Angle", "Transform/Image Rotation", 0, 360).row,
         binder.swatchRow("Background Color", "Transform/Image Rotation Back Color").row});

    QCheckBox* resize = binder.checkRow("Image Resize", "Transform/Do Image Resize").control;
    EnableWhileTicked(
        binder, resize,
        {binder.numberRow("Image Width", "Transform/Image Width", {}, "Transform/Image Width Unit")
             .row,
         binder
             .numberRow("Image Height", "Transform/Image Height", {}, "Transform/Image Height Unit")
             .row,
         binder.checkRow("Keep Aspect Ratio", "Transform/Keep Aspect Ratio").row,
         binder
             .comboRow("Resize Type", "Transform/Image Resize Type", {"All Images", "Large Images"})
             .row,
         binder
             .comboRow("Resize Algorithm", "Transform/Image Resize Algorithm",
                       {"Box", "Bilinear", "Bspline", "Bicubic", "Catmullrom", "Lanczos"})
             .row});
    binder.checkRow("Image Flip Horizontal", "Transform/Do Image Flip Horizontal");
    binder.checkRow("Image Flip Vertical", "Transform/Do Image Flip Vertical");
    return page.finish();
}

QWidget* BuildAdjustmentPage(PreferencesBinder& binder) {
    PageLayout page(binder, "Adjustment");
    page.section();
    // Offset 100 puts the values -100 to 100 at slider positions 0 to 200.
    binder.sliderRow("Image Brightness", "Adjustment/Image Brightness", -100, 100, 100);
    binder.sliderRow("Image Contrast", "Adjustment/Image Contrast", -100, 100, 100);

    // Gamma is edited in hundredths, 1 to 999, and shown as 0.01 to 9.99.
    auto* gamma = new SliderPair(1, 999, 0, 100, binder.window());
    gamma->setObjectName(QStringLiteral("Adjustment/Image Gamma"));
    float& stored = binder.copy().conversion.adjustment.imageGamma;
    // A stored 1.5 becomes 150 hundredths, and NaN or infinity starts at 100 (1.00). Out-of-range
    // values are clamped, so 0 becomes 1 and 12.5 becomes 999.
    const double hundredths = std::isfinite(stored) ? std::round(stored * 100.0) : 100.0;
    gamma->setValue(static_cast<int>(std::clamp(hundredths, 1.0, 999.0)));
    // The value is stored back as hundredths divided by 100, so 150 gives 1.5f. The storer holds a
    // reference into the copy's adjustment settings.
    binder.onStore([gamma, &stored] { stored = static_cast<float>(gamma->value() / 100.0); });
    binder.addRow("Image Gamma", gamma);

    binder.checkRow("Image Invert", "Adjustment/Image Invert");
    binder.checkRow("Image Greyscale", "Adjustment/Do Image Greyscale");
    QCheckBox* threshold =
        binder.checkRow("Image Threshold", "Adjustment/Do Image Threshold").control;
    EnableWhileTicked(
        binder, threshold,
        {binder.sliderRow("Threshold Level", "Adjustment/Image Threshold", 0, 255).row});
    return page.finish();
}

QWidget* BuildFramePage(PreferencesBinder& binder) {
    PageLayout page(binder, "Frame");
    page.section();
    QComboBox* kind =
        binder.comboRow("Frame Type", "Frame/Do Frame", {"None", "Frame Solid"}).control;
    QWidget* panel = page.section();
    panel->setObjectName(QStringLiteral("panel:solid"));
    binder.numberRow("Left", "Frame/Solid Left", "Pixels");
    binder.numberRow("Right", "Frame/Solid Right", "Pixels");
    binder.numberRow("Top", "Frame/Solid Top", "Pixels");
    binder.numberRow("Bottom", "Frame/Solid Bottom", "Pixels");
    binder.swatchRow("Left Color", "Frame/Solid Left Color");
    binder.swatchRow("Right Color", "Frame/Solid Right Color");
    binder.swatchRow("Top Color", "Frame/Solid Top Color");
    binder.swatchRow("Bottom Color", "Frame/Solid Bottom Color");
    binder.sliderRow("Opacity", "Frame/Solid Opacity", 1, 255);
    // Index 1 is "Frame Solid". Any other index, including -1 for a stored code outside the list,
    // hides the panel.
    binder.addRule([kind, panel] { panel->setVisible(kind->currentIndex() == 1); });
    // Each change of frame type reruns every rule of the binder, this one among them.
    QObject::connect(kind, &QComboBox::currentIndexChanged, kind,
                     [&binder] { binder.applyRules(); });
    return page.finish();
}

} // namespace zd
