// The Transitions page's previews: which frames are drawn, when, and from which pictures.
#include "tools/maker/StylePreviewAnimator.h"

#include <cstdlib>

#include "tests/tools/maker/MakerFixture.h"
#include "tools/maker/MakerProject.h"

namespace tarnix::testing {
namespace {

using A = StylePreviewAnimator;
// The two colours lie 380 apart by the sum Near takes (190 + 0 + 190), far beyond its limit of 90,
// so no pixel can count for both pictures.
const TColor kOld = RGB(220, 30, 30), kNew = RGB(30, 30, 220);

struct Drawn {
  int style;
  int oldPixels, newPixels;  // pixels near the old and the new picture's colour
};

// Rows hold B, G, R, so bgr[2] is compared with the red value. The result is 0 or 1, which lets
// the callback add it up as a count. The limit leaves room for the small colour errors of a JPEG.
int Near(const uint8_t* bgr, TColor colour) {
  return std::abs(bgr[2] - GetRValue(colour)) + std::abs(bgr[1] - GetGValue(colour)) +
             std::abs(bgr[0] - GetBValue(colour)) < 90;
}

// Both pictures have exactly the preview's size, so the counts in frames can be compared with
// fractions of kWidth * kHeight.
class StylePreviews : public MakerFixture {
 protected:
  void SetUp() override {
    MakerFixture::SetUp();
    Jpeg("old.jpg", kOld, A::kWidth, A::kHeight);
    Jpeg("new.jpg", kNew, A::kWidth, A::kHeight);
  }

  A animator{[this](int style, const Bitmap& frame) {
    Drawn drawn{style, 0, 0};
    for (int32_t y = 0; y < frame.Height(); ++y)
      for (int32_t x = 0; x < frame.Width(); ++x) {
        drawn.oldPixels += Near(frame.Row(y) + 3 * x, kOld);
        drawn.newPixels += Near(frame.Row(y) + 3 * x, kNew);
      }
    frames.push_back(drawn);
  }};
  std::vector<Drawn> frames;
};

TEST(StylePreviewPace, LeadsRunsAndHoldsInACycle) {
  struct Case {
    uint64_t ms;
    int progress;
  };
  // Each boundary is tried on both sides. Progress is rounded down: one millisecond before the run
  // ends it is 99, not 100. After the hold the cycle starts again at 0.
  for (const Case& c : {Case{0, 0}, Case{A::kLeadMs - 1, 0}, Case{A::kLeadMs, 0}, Case{A::kLeadMs + A::kRunMs / 2, 50},
                        Case{A::kLeadMs + A::kRunMs - 1, 99}, Case{A::kLeadMs + A::kRunMs, 100},
                        Case{A::kLeadMs + A::kRunMs + A::kHoldMs - 1, 100},
                        Case{A::kLeadMs + A::kRunMs + A::kHoldMs, 0}})
    EXPECT_EQ(A::LiveProgress(c.ms), c.progress) << c.ms;
}

TEST_F(StylePreviews, DrawEachStillAskedForOnceHalfWayThrough) {
  EXPECT_TRUE(animator.UsePictures({P("old.jpg"), P("new.jpg")}).empty());
  ASSERT_TRUE(animator.Ready());
  animator.WantStill(5);  // revealed from the left
  // The repeated request adds nothing: two Steps draw 5 and 119 in the order asked, and the third
  // finds no work and returns false.
  animator.WantStill(5);
  animator.WantStill(119);
  EXPECT_TRUE(animator.Step(0));
  EXPECT_TRUE(animator.Step(0));
  EXPECT_FALSE(animator.Step(0));
  animator.WantStill(5);  // drawn already
  EXPECT_FALSE(animator.Step(0));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].style, 5);
  // Style 5 at half way shows half of each picture. The tolerance is a twentieth of the frame.
  EXPECT_NEAR(frames[0].newPixels, A::kWidth * A::kHeight / 2, A::kWidth * A::kHeight / 20);
  EXPECT_NEAR(frames[0].oldPixels, A::kWidth * A::kHeight / 2, A::kWidth * A::kHeight / 20);
  EXPECT_EQ(frames[1].style, 119);

  // Scrolled past before they were drawn: forgotten.
  animator.WantStill(6);
  animator.DropStillRequests();
  EXPECT_FALSE(animator.Step(0));
}

TEST_F(StylePreviews, TheMovingStyleFollowsTheClockAndComesBeforeStills) {
  animator.UsePictures({P("old.jpg"), P("new.jpg")});
  animator.WantStill(7);
  // The second argument is the time the cycle starts, so Step(1000) is at 0 ms and progress 0.
  animator.SetLive(12, 1000);
  EXPECT_TRUE(animator.Step(1000));   // the old picture, before the transition
  EXPECT_TRUE(animator.Step(1000));   // nothing new to move: the still
  EXPECT_FALSE(animator.Step(1001));  // the same progress: nothing drawn
  EXPECT_TRUE(animator.Step(1000 + A::kLeadMs + A::kRunMs));
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].style, 12);
  EXPECT_LT(frames[0].newPixels, A::kWidth * A::kHeight / 50);
  EXPECT_EQ(frames[1].style, 7);
  EXPECT_EQ(frames[2].style, 12);
  EXPECT_LT(frames[2].oldPixels, A::kWidth * A::kHeight / 50);

  // The style that moved gets its still back when another moves.
  frames.clear();
  // Style 12 was last drawn at its end. Replacing it queues its still again without a WantStill,
  // and the second Step draws that still with both colours in it.
  animator.SetLive(13, 5000);
  EXPECT_TRUE(animator.Step(5000));
  EXPECT_TRUE(animator.Step(5000));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].style, 13);
  EXPECT_EQ(frames[1].style, 12);
  EXPECT_GT(frames[1].newPixels, 0);
  EXPECT_GT(frames[1].oldPixels, 0);
}

TEST_F(StylePreviews, SkipPicturesThatCannotBeReadAndSayWhatIsMissing) {
  const std::string broken = P("in/pics/broken.jpg");
  std::vector<std::string> notes = animator.UsePictures({broken, P("old.jpg"), P("new.jpg")});
  ASSERT_EQ(notes.size(), 1u);
  // rfind with position 0 tests only the start of the note; the reason after the colon may be any
  // text.
  EXPECT_EQ(notes[0].rfind("cannot show " + broken + ": ", 0), 0u) << notes[0];
  EXPECT_TRUE(animator.Ready());
  animator.WantStill(5);
  EXPECT_TRUE(animator.Step(0));

  // Each call replaces the earlier pictures, so one readable file is too few although two were in
  // use before. A still asked for now cannot be drawn.
  notes = animator.UsePictures({P("old.jpg")});
  EXPECT_FALSE(animator.Ready());
  EXPECT_EQ(notes, std::vector<std::string>{"add another picture to see the styles drawn from one picture to the next"});
  animator.WantStill(6);
  EXPECT_FALSE(animator.Step(0));

  notes = animator.UsePictures({broken});
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].rfind("cannot show " + broken + ": ", 0), 0u) << notes[0];
  EXPECT_EQ(notes[1], "add two pictures to see the styles drawn");
  EXPECT_EQ(animator.UsePictures({}), std::vector<std::string>{"add two pictures to see the styles drawn"});
}

TEST_F(StylePreviews, UseTheSaversPictureFilesThatCanBeShown) {
  MakerProject project;
  project.AddPictureFile(P("old.jpg"));
  project.AddLinkedFolder(P("in/pics"));
  project.AddPictureFile(P("in/pics/b.jpg"));
  project.AddPictureFile(P("new.jpg"));
  project.MarkUnreadable(P("in/pics/b.jpg"), "damaged");
  // Neither the linked folder nor the file marked unreadable is listed, and the others keep the
  // order in which they were added.
  EXPECT_EQ(PreviewPictures(project), (std::vector<std::string>{P("old.jpg"), P("new.jpg")}));
}

}  // namespace
}  // namespace tarnix::testing
