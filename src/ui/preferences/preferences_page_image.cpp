/*
 * Builds the Transform, Adjustment and Frame pages from binder rows. Some rows are tied to a
 * controlling check box or drop-down through rules that the binder reruns on each change. Gamma is
 * the one row built by hand: a slider pair working in whole units of the divisor, converted to and
 * from the stored float.
 */
#include "settings/setting_codes.h"
#include "ui/preferences/preferences_binder.h"
#include "ui/preferences/preferences_controls.h"
#include "ui/preferences/preferences_pages.h"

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
    // The rule reads the box each time it runs, so ticking enables the rows and unticking disables
    // them. The rows are moved into the rule and kept there.
    binder.addRule([box, rows = std::move(rows)] {
        for (const FormRow& row : rows) {
            row.setEnabled(box->isChecked());
        }
    });
    // Every toggle reruns all of the binder's rules, not only this one. The binder is held by
    // reference and must outlive the box.
    QObject::connect(box, &QCheckBox::toggled, box, [&binder] { binder.applyRules(); });
}

} // namespace

QWidget* BuildTransformPage(PreferencesBinder& binder) {
    PageLayout page(binder, "Transform");
    TransformSettings& tr = binder.copy().conversion.transform;
    page.section();
    QCheckBox* rotate = binder.checkRow(tr.doImageRotation).control;
    // The rotation type, angle and background colour rows depend on the rotate box.
    EnableWhileTicked(binder, rotate,
                      {binder.comboRow(tr.imageRotationType).row,
                       binder.sliderRow(tr.imageRotation).row,
                       binder.swatchRow(tr.imageRotationBackColor).row});

    QCheckBox* resize = binder.checkRow(tr.doImageResize).control;
    // The width, height, aspect, resize type and algorithm rows follow the resize box.
    EnableWhileTicked(binder, resize,
                      {binder.numberRowWithUnit(tr.imageWidth, tr.imageWidthUnit).row,
                       binder.numberRowWithUnit(tr.imageHeight, tr.imageHeightUnit).row,
                       binder.checkRow(tr.keepAspectRatio).row,
                       binder.comboRow(tr.imageResizeType).row,
                       binder.comboRow(tr.imageResizeAlgorithm).row});
    binder.checkRow(tr.doImageFlipHorizontal);
    binder.checkRow(tr.doImageFlipVertical);
    return page.finish();
}

QWidget* BuildAdjustmentPage(PreferencesBinder& binder) {
    PageLayout page(binder, "Adjustment");
    AdjustmentSettings& ad = binder.copy().conversion.adjustment;
    page.section();
    binder.sliderRow(ad.imageBrightness);
    binder.sliderRow(ad.imageContrast);

    // Gamma is edited in whole parts of its divisor (hundredths) and shown
    // with two decimals.
    const ControlRange& range = *binder.rowOf(&ad.imageGamma).control;
    auto* gamma =
        new SliderPair(range.least, range.most, range.offset, range.divisor, binder.window());
    gamma->setObjectName(binder.nameOf(ad.imageGamma));
    float& stored = ad.imageGamma;
    // Example: 2.2 with a divisor of 100 gives 220. A NaN or infinite stored value falls back to
    // the divisor itself, which reads as 1.0.
    const double hundredths = std::isfinite(stored)
                                  ? std::round(stored * static_cast<double>(range.divisor))
                                  : range.divisor;
    // Clamping moves an out-of-range stored gamma to the nearest end; for example, 9.0 against a
    // most of 500 hundredths shows 500.
    gamma->setValue(static_cast<int>(std::clamp<double>(hundredths, range.least, range.most)));
    binder.onStore([gamma, &stored, divisor = range.divisor] {
        // Unlike the guarded handlers, this one always writes, since the pair always has a value;
        // 220 with a divisor of 100 goes back as 2.2.
        stored = static_cast<float>(gamma->value() / static_cast<double>(divisor));
    });
    binder.addRow(binder.labelOf(ad.imageGamma), gamma);

    binder.checkRow(ad.imageInvert);
    binder.checkRow(ad.doImageGreyscale);
    QCheckBox* threshold = binder.checkRow(ad.doImageThreshold).control;
    EnableWhileTicked(binder, threshold, {binder.sliderRow(ad.imageThreshold).row});
    return page.finish();
}

QWidget* BuildFramePage(PreferencesBinder& binder) {
    PageLayout page(binder, "Frame");
    FrameSettings& fr = binder.copy().conversion.frame;
    page.section();
    QComboBox* kind = binder.comboRow(fr.doFrame).control;
    // A second section holds the solid-frame rows, so the rule can show or hide them as one
    // widget.
    QWidget* panel = page.section();
    panel->setObjectName(QStringLiteral("panel:solid"));
    binder.numberRow(fr.solidLeft, "Pixels");
    binder.numberRow(fr.solidRight, "Pixels");
    binder.numberRow(fr.solidTop, "Pixels");
    binder.numberRow(fr.solidBottom, "Pixels");
    binder.swatchRow(fr.solidLeftColor);
    binder.swatchRow(fr.solidRightColor);
    binder.swatchRow(fr.solidTopColor);
    binder.swatchRow(fr.solidBottomColor);
    binder.sliderRow(fr.solidOpacity);
    // Only the solid kind shows the panel; every other code hides it.
    binder.addRule([kind, panel] { panel->setVisible(SelectedCode(kind) == kSolidFrame); });
    QObject::connect(kind, &QComboBox::currentIndexChanged, kind,
                     [&binder] { binder.applyRules(); });
    return page.finish();
}

} // namespace zd
