// Components made with an owner go with it; a holder's weak reference
// empties then.
#include <gtest/gtest.h>

#include "platform/controls/component.h"
#include "platform/controls/panel.h"

namespace {

// Counts destructions in an int owned by the caller, so the test sees exactly when each component
// is freed.
struct Tracked : TComponent {
  explicit Tracked(int& freed) : freed_(freed) {}
  ~Tracked() override { ++freed_; }
  int& freed_;
};

}  // namespace

TEST(Component, OwnerFreesWhatItOwnsAndFreeGoesEarly) {
  int freed = 0;
  TWeakRef<Tracked> kept, early;
  {
    TPanel owner;
    kept = &TComponent::Make<Tracked>(owner, freed);
    early = &TComponent::Make<Tracked>(owner, freed);
    EXPECT_EQ(owner.ComponentCount(), 2);
    // Free destroys the component at once, removes it from the owner's list and empties the weak
    // reference to it.
    early.Get()->Free();
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(early);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(kept.Get()->Owner(), &owner);
  }
  // Leaving the block destroys the panel, which frees the remaining owned component and empties
  // kept.
  EXPECT_EQ(freed, 2);
  EXPECT_FALSE(kept);
}

TEST(Component, ChildrenOutlivingTheirParentLeaveIt) {
  auto child = std::make_unique<TPanel>();
  {
    TPanel parent;
    child->SetParent(&parent);
    EXPECT_EQ(parent.ControlCount(), 1);
  }
  EXPECT_EQ(child->Parent(), nullptr);
  child->SetBounds(1, 2, 3, 4);  // still a whole control
  EXPECT_EQ(child->Width(), 3);
}
