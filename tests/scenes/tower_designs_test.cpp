// The tower's block designs make their pictures when they are first shown, not at the
// tower's start: a design's preview and faces have no pixels until something draws them,
// and drawing the preview makes that design's faces and no other design's.
#include <gtest/gtest.h>

#include "scenes/tower/tower_designs.h"

namespace tg {
namespace {

TEST(TowerDesigns, PicturesAreMadeWhenFirstShown) {
  const std::vector<BlockDesign> designs = makeBlockDesigns();
  ASSERT_EQ(designs.size(), 8u);
  // The last two designs: nothing in this program shows them.
  const BlockDesign& shown = designs[7];
  const BlockDesign& other = designs[6];
  for (const BlockDesign* d : {&shown, &other}) {
    EXPECT_EQ(d->preview->width, 0) << d->name << ": no pixels yet";
    for (const MaterialPtr& m : d->faces) EXPECT_TRUE(m->texture()->maker) << d->name;
  }
  const ImageData& preview = shown.preview->made();
  EXPECT_EQ(preview.width, 192);
  EXPECT_EQ(preview.rgba.size(), size_t(192) * 192 * 4);
  for (const MaterialPtr& m : shown.faces) EXPECT_GT(m->texture()->width, 0) << "drawn into the preview";
  for (const MaterialPtr& m : other.faces) EXPECT_EQ(m->texture()->width, 0) << "another design stays unmade";
  EXPECT_EQ(makeBlockDesigns()[7].preview, shown.preview) << "made once per process, then shared";
}

}  // namespace
}  // namespace tg
