// The editable lighting: the built-in preset, removal and renaming by name, selection and
// assignment.
#include "QLighting.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{
// Theta serves as a tag: it tells apart lights that share a name, so a test can see which of them
// is left.
QLight Named(const QString& Name, float Theta = 0.0f)
{
    QLight light;
    light.SetName(Name);
    light.SetTheta(Theta);
    return light;
}
}

TEST(QLighting, BuiltInPreset)
{
    QLighting lighting = QLighting::Default();
    EXPECT_EQ(lighting.GetName(), "Default");
    ASSERT_EQ(lighting.GetLights().size(), 1);
    const QLight& light = *lighting.GetLights()[0];
    EXPECT_EQ(light.GetName(), "Default");
    EXPECT_FLOAT_EQ(light.GetTheta(), 180.0f);
    EXPECT_FLOAT_EQ(light.GetPhi(), 45.0f);
    EXPECT_FLOAT_EQ(light.GetDistance(), 3.25f);
    EXPECT_FLOAT_EQ(light.GetWidth(), 0.7f);
    EXPECT_FLOAT_EQ(light.GetHeight(), 0.7f);
    EXPECT_EQ(light.GetColor(), QColor(255, 228, 165));
    EXPECT_FLOAT_EQ(light.GetIntensity(), 50.0f);
    EXPECT_TRUE(light.GetLockSize());
    const QBackground& background = lighting.GetBackground();
    EXPECT_TRUE(background.GetEnable());
    EXPECT_EQ(background.GetTopColor(), QColor(255, 255, 255));
    EXPECT_EQ(background.GetMiddleColor(), QColor(85, 85, 85));
    EXPECT_FLOAT_EQ(background.GetIntensity(), 2.0f);
}

TEST(QLighting, RemovalGoesByName)
{
    QLighting lighting;
    lighting.AddLight(Named("Key", 1.0f));
    lighting.AddLight(Named("Key", 2.0f));
    lighting.AddLight(Named("Rim", 3.0f));
    // Each added light becomes the selected one, so the selection stands on "Rim", the last added.
    EXPECT_EQ(lighting.GetSelectedLight(), lighting.GetLights()[2]);

    QSignalSpy changed(&lighting, &QLighting::Changed);
    // The index is only used to look up a name, and the first light with that name is removed.
    // Index 1 gives "Key", which matches index 0 first, so the lights left have Theta 2 and 3.
    lighting.RemoveLight(1);   // the second "Key": the first "Key" goes
    ASSERT_EQ(lighting.GetLights().size(), 2);
    EXPECT_FLOAT_EQ(lighting.GetLights()[0]->GetTheta(), 2.0f);
    // The selection moves to the first light after a removal, although "Rim", selected before, is
    // still in the list.
    EXPECT_EQ(lighting.GetSelectedLight(), lighting.GetLights()[0]);
    EXPECT_EQ(changed.size(), 1);

    lighting.RemoveLight(7);   // out of range
    EXPECT_EQ(lighting.GetLights().size(), 2);

    QSignalSpy selection(&lighting, &QLighting::LightSelectionChanged);
    lighting.RemoveLight(0);
    lighting.RemoveLight(0);
    EXPECT_TRUE(lighting.GetLights().isEmpty());
    EXPECT_EQ(lighting.GetSelectedLight(), nullptr);
    // Removing the last light announces the lost selection with a null pointer, so receivers of
    // the signal must accept null.
    EXPECT_EQ(selection.last()[0].value<QLight*>(), nullptr);
}

TEST(QLighting, RenamingAndSelecting)
{
    QLighting lighting;
    for (const char* name : {"A", "B", "C"})
        lighting.AddLight(Named(name));
    // An empty name is refused and the old one stays.
    lighting.RenameLight(0, "");
    EXPECT_EQ(lighting.GetLights()[0]->GetName(), "A");
    // Names need not be unique: light 1 is already called "B" and the renaming still goes through.
    lighting.RenameLight(0, "B");
    EXPECT_EQ(lighting.GetLights()[0]->GetName(), "B");

    QSignalSpy selection(&lighting, &QLighting::LightSelectionChanged);
    lighting.SetSelectedLight(0);
    // An index past the end is limited to the last light: 5 with three lights selects index 2.
    lighting.SetSelectedLight(5);
    EXPECT_EQ(lighting.GetSelectedLight(), lighting.GetLights()[2]);
    const int emitted = selection.size();
    // The index resolves to the light already selected, so no second signal is emitted.
    lighting.SetSelectedLight(5);
    EXPECT_EQ(selection.size(), emitted);
}

TEST(QLighting, AssignmentLeavesNoSelectionAndConnectsTheCopies)
{
    QLighting target;
    const QLighting source = QLighting::Default();
    QSignalSpy changed(&target, &QLighting::Changed);
    target = source;
    // Assignment drops the selection even though the target now has a light; code that uses the
    // selected light after loading a preset must handle null.
    EXPECT_EQ(target.GetSelectedLight(), nullptr);
    ASSERT_EQ(target.GetLights().size(), 1);
    // The target gets light objects of its own instead of sharing the source's pointers.
    EXPECT_NE(target.GetLights()[0], source.GetLights()[0]);
    EXPECT_EQ(target.GetBackground().GetMiddleColor(), QColor(85, 85, 85));
    // The signals of the assignment itself are discarded, so the one counted next can only come
    // from the copied light reaching its new owner.
    changed.clear();
    target.GetLights()[0]->SetIntensity(10.0f);
    EXPECT_EQ(changed.size(), 1);
}
