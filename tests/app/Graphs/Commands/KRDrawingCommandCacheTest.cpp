/*
 * Checks when a drawing command reuses a drawing and when it computes one afresh. Tests call
 * drawingObjectForScale and compare the returned pointers and the command's computations counter:
 * an equal pointer means reuse, a higher count a new computation. Drawings are kept in two places,
 * the command's own cache and a KRCallerCache handed in as the last argument, and one can take
 * over the other's drawing when the scaling and the change count still fit. The crop tests add a
 * second command whose path object also decides about reuse. Every test builds its own fixture, so
 * the counts start at zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Graphs/Commands/KRCallerCache.h"
#include "tests/app/Graphs/Commands/Support/DrawingCommandTestSupport.h"

namespace {
using graph_test::CommandFixture;
using graph_test::CountingCommand;
using graph_test::pdfInfo;
using graph_test::screenInfo;

TEST(KRDrawingCommandCache, UnchangedCommandIsReusedUntilCleared) {
    CommandFixture f;
    auto c = f.add();
    KRClickRegions first, second, third;
    // Both calls pass an info object of their own with equal content, so reuse depends on the
    // scaling values and not on the identity of the info.
    auto a = c->drawingObjectForScale(screenInfo(), 1, first);
    auto b = c->drawingObjectForScale(screenInfo(), 1, second);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(c->computations, 1);
    EXPECT_EQ(a->descriptionString(), std::optional<std::string>("Plot"));  // the unnamed command's title
    // A fresh computation hands both lists on; a reused drawing only its double-click regions.
    EXPECT_EQ(first.doubleClick.size(), 1u);
    EXPECT_EQ(first.hitRects.size(), 1u);
    EXPECT_EQ(second.doubleClick.size(), 1u);
    EXPECT_TRUE(second.hitRects.empty());

    // Clearing marks the command as changed and gives up the drawing, but not the content kept
    // beside it. The old drawing stays alive in a, so its address can't be taken by the new one
    // and the pointer comparison below is meaningful.
    c->clearCachedDrawing();
    auto d = c->drawingObjectForScale(screenInfo(), 1, third);
    EXPECT_NE(d, a);
    EXPECT_EQ(c->computations, 2);
    // What the command kept from its first computation comes back to it.
    EXPECT_EQ(c->contentSeen, std::optional<int>(1));
}

TEST(KRDrawingCommandCache, OtherScalingRecomputesAndScaleMagnifiesScreenDrawings) {
    CommandFixture f;
    auto c = f.add();
    KRClickRegions r;
    auto a = c->drawingObjectForScale(screenInfo(2), 3, r);
    ASSERT_TRUE(a);
    // The second argument is the magnification: the drawing is computed once and then enlarged 3
    // times. The next request keeps this factor and changes the scaling from 2 to 4, so the
    // scaling alone causes the second computation.
    EXPECT_DOUBLE_EQ(a->hasBeenMagnified(), 3);
    auto b = c->drawingObjectForScale(screenInfo(4), 3, r);
    EXPECT_NE(a, b);
    EXPECT_EQ(c->computations, 2);
}

TEST(KRDrawingCommandCache, PdfPassNeitherUsesNorDisturbsTheOwnCache) {
    CommandFixture f;
    auto c = f.add();
    KRClickRegions r;
    auto screen = screenInfo();
    auto a = c->drawingObjectForScale(screen, 2, r);
    KRClickRegions pdfRegions;
    // The PDF request asks for the same factor 2, yet gets a new drawing, no click regions, and
    // leaves lastInfo pointing at the info of the screen pass.
    auto pdf = c->drawingObjectForScale(pdfInfo(), 2, pdfRegions);
    ASSERT_TRUE(pdf);
    EXPECT_NE(pdf, a);
    EXPECT_DOUBLE_EQ(pdf->hasBeenMagnified(), 1);  // not scaled for a resolution-independent destination
    EXPECT_TRUE(pdfRegions.empty());
    EXPECT_EQ(c->lastInfo(), screen);
    // The own cache still holds the screen drawing: one computation for the screen and one for the
    // PDF make 2, and this request adds none.
    auto b = c->drawingObjectForScale(screenInfo(), 2, r);
    EXPECT_EQ(a, b);
    EXPECT_EQ(c->computations, 2);
    // A second PDF pass computes again.
    c->drawingObjectForScale(pdfInfo(), 2, pdfRegions);
    EXPECT_EQ(c->computations, 3);
}

// A caller's cache (the graph's thumbnail) and the own cache (the graph's
// view) asking for the same scaling share one computation, whichever asks
// first; at another scaling each keeps its own drawing.
std::string shapes(const std::shared_ptr<VQDrawingGroup>& g) {
    const std::string d = g ? g->description() : std::string();
    // Without a line break find returns npos, which min cuts down to the size, so substr gives an
    // empty string instead of throwing. "ab\ncd" gives "\ncd", while "ab" and a null group both
    // give "". Callers must therefore check for "" before they trust an equality.
    return d.substr(std::min(d.size(), d.find('\n')));  // past the group's address
}

TEST(KRDrawingCommandCache, CallerAndOwnCacheShareOneDrawingPerScaling) {
    {
        // The own cache first: the caller takes its drawing.
        CommandFixture f;
        auto c = f.add();
        KRClickRegions r;
        KRCallerCache cache;
        auto own = c->drawingObjectForScale(screenInfo(), 1, r);
        auto viaCaller = c->drawingObjectForScale(screenInfo(), 1, r, &cache);
        EXPECT_EQ(c->computations, 1);
        ASSERT_TRUE(viaCaller);
        // Across the two caches equal shapes are enough. Within one cache the next two requests
        // demand the very same object back.
        EXPECT_EQ(shapes(viaCaller), shapes(own));
        EXPECT_EQ(c->drawingObjectForScale(screenInfo(), 1, r, &cache), viaCaller);
        EXPECT_EQ(c->drawingObjectForScale(screenInfo(), 1, r), own);
        EXPECT_EQ(c->computations, 1);
    }
    {
        // The caller first (in the run loop's turn before the paint): the own
        // cache takes its drawing over, with its click regions.
        CommandFixture f;
        auto c = f.add();
        KRCallerCache cache;
        KRClickRegions callerRegions, ownRegions, again;
        auto viaCaller = c->drawingObjectForScale(screenInfo(), 2, callerRegions, &cache);
        EXPECT_TRUE(callerRegions.empty()) << "a caller's regions stay with its drawing";
        // No computation runs here, yet both region lists must arrive: they come from the caller's
        // entry. A repeat from the own cache hands on the double-click regions alone, so the hit
        // rectangles have to be passed on at this takeover.
        auto own = c->drawingObjectForScale(screenInfo(), 2, ownRegions);
        EXPECT_EQ(c->computations, 1);
        ASSERT_TRUE(own);
        EXPECT_DOUBLE_EQ(own->hasBeenMagnified(), 2);
        EXPECT_EQ(shapes(own), shapes(viaCaller));
        // Two empty strings would also be equal, so this makes sure that the comparison above
        // looked at real shapes.
        EXPECT_NE(shapes(own), "");
        EXPECT_EQ(ownRegions.doubleClick.size(), 1u);
        EXPECT_EQ(ownRegions.hitRects.size(), 1u);
        EXPECT_EQ(c->drawingObjectForScale(screenInfo(), 2, again), own);
        EXPECT_EQ(c->computations, 1);
    }
    {
        // A change between them: the own cache computes afresh.
        CommandFixture f;
        auto c = f.add();
        KRCallerCache cache;
        KRClickRegions r;
        c->drawingObjectForScale(screenInfo(), 1, r, &cache);
        // The caller's entry now carries an outdated change count, so the own cache must not take
        // it over even though the scaling is the same.
        c->clearCachedDrawing();
        c->drawingObjectForScale(screenInfo(), 1, r);
        EXPECT_EQ(c->computations, 2);
    }
    {
        // Other scalings: neither evicts the other's drawing.
        CommandFixture f;
        auto c = f.add();
        KRCallerCache cache;
        KRClickRegions r;
        auto own = c->drawingObjectForScale(screenInfo(2), 1, r);
        auto viaCaller = c->drawingObjectForScale(screenInfo(4), 1, r, &cache);
        EXPECT_NE(own, viaCaller);
        EXPECT_EQ(c->drawingObjectForScale(screenInfo(2), 1, r), own);
        EXPECT_EQ(c->drawingObjectForScale(screenInfo(4), 1, r, &cache), viaCaller);
        EXPECT_EQ(c->computations, 2);
    }
}

// The thumbnail's pass is not drawn to the screen and has its own final
// scale: the drawing is shared only when it would come out the same.
TEST(KRDrawingCommandCache, CallerAndOwnCacheShareOnlyADrawingThatServesBothPasses) {
    // One pass setting that differs between view and thumbnail. The field computations is the
    // total after both have drawn: 1 when they share a drawing, 2 when each needs its own.
    struct Case {
        const char* what;
        std::function<void(VQ1DAdezDrawingInfo&)> thumbnail;
        bool followsFinalScale;
        int computations;
    };
    // The first three cases separate the final scale from drawing off the screen: a final scale of
    // 0.25 costs a second computation only if the command says that it follows that scale. In the
    // last three followsFinalScale is false, so their second computation must come from the bitmap
    // scale, the resolution or the shift.
    const Case cases[] = {
        {"off the screen", [](VQ1DAdezDrawingInfo& i) { i.setDrawingToScreen(false); }, true, 1},
        {"another final scale, drawn the same at any",
         [](VQ1DAdezDrawingInfo& i) {
             i.setDrawingToScreen(false);
             i.setFinalScale(0.25);
         },
         false, 1},
        {"another final scale, drawn for it",
         [](VQ1DAdezDrawingInfo& i) {
             i.setDrawingToScreen(false);
             i.setFinalScale(0.25);
         },
         true, 2},
        {"another bitmap scale", [](VQ1DAdezDrawingInfo& i) { i.setBitmapScale(2); }, false, 2},
        {"another resolution", [](VQ1DAdezDrawingInfo& i) { i.setDestinationIsResolutionIndependentResolutionScale(false, 2); },
         false, 2},
        {"off the screen and shifted",
         [](VQ1DAdezDrawingInfo& i) {
             i.setDrawingToScreen(false);
             i.setXLinearShiftScale(1, 2);
         },
         false, 2},
    };
    for (const Case& k : cases) {
        // Sharing has to work in both directions, so each case runs twice with a new command and
        // new caches.
        for (bool ownFirst : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (ownFirst ? ", the view first" : ", the thumbnail first"));
            CommandFixture f;
            auto c = f.add();
            c->followsFinalScale = k.followsFinalScale;
            // It starts as the view's info and is then altered by the case, so the two passes
            // differ in nothing else.
            auto thumbnailInfo = screenInfo();
            k.thumbnail(*thumbnailInfo);
            KRCallerCache cache;
            KRClickRegions r;
            auto view = [&] { return c->drawingObjectForScale(screenInfo(), 1, r); };
            auto thumbnail = [&] { return c->drawingObjectForScale(thumbnailInfo, 1, r, &cache); };
            if (ownFirst) {
                view();
                thumbnail();
            } else {
                thumbnail();
                view();
            }
            EXPECT_EQ(c->computations, k.computations);
            // Either cache keeps what it has: asking again computes nothing.
            view();
            thumbnail();
            EXPECT_EQ(c->computations, k.computations);
        }
    }
}

TEST(KRDrawingCommandCache, CallerCacheEntryKeepsItsOwnContext) {
    CommandFixture f;
    auto c = f.add();
    KRClickRegions r;
    KRCallerCache cache;
    c->drawingObjectForScale(screenInfo(2), 1, r);
    auto viaCaller = c->drawingObjectForScale(screenInfo(4), 1, r, &cache);
    // The own cache made computation 1 at scaling 2 and the caller computation 2 at scaling 4. The
    // context of an entry is the number of the computation that filled it, so 2 is expected here,
    // and the entry also records the change count it was made for.
    const KRCallerCache::Entry* entry = cache.findEntry(KRCallerCache::keyForSerialNumber(c->serialNumber()));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->final, viaCaller);
    EXPECT_EQ(entry->changeCount, std::optional<int32_t>(c->changeCount()));
    EXPECT_EQ(std::any_cast<int>(entry->context), 2);

    // A change of the command makes the entry stale though the scaling is the same;
    // the entry's own context comes back, not the own cache's.
    c->clearCachedDrawing();
    auto fresh = c->drawingObjectForScale(screenInfo(4), 1, r, &cache);
    EXPECT_NE(fresh, viaCaller);
    EXPECT_EQ(c->computations, 3);
    // The third computation serves the caller and is given the 2 from the caller's entry. The own
    // cache took no part in it and keeps the 1 of the first computation.
    EXPECT_EQ(c->contentSeen, std::optional<int>(2));
    EXPECT_EQ(std::any_cast<int>(c->cachedGraphicsContent()), 1);
}

TEST(KRDrawingCommandCache, CallerCacheNeverReusesResolutionIndependentDrawings) {
    CommandFixture f;
    auto c = f.add();
    KRClickRegions r;
    KRCallerCache cache;
    c->drawingObjectForScale(pdfInfo(), 1, r, &cache);
    // Same cache, same scaling and an unchanged command: for a screen drawing this would be a
    // reuse, but a resolution-independent one is computed each time.
    c->drawingObjectForScale(pdfInfo(), 1, r, &cache);
    EXPECT_EQ(c->computations, 2);
}

TEST(KRDrawingCommandCache, KeyIsTheSerialAsSigned32BitDecimal) {
    EXPECT_EQ(KRCallerCache::keyForSerialNumber(42), "42");
    // 4294967295 is 2^32 - 1 and becomes -1 as a signed 32-bit number. Serial numbers that agree
    // in their low 32 bits therefore share one key.
    EXPECT_EQ(KRCallerCache::keyForSerialNumber(0xFFFFFFFFLL), "-1");
}

TEST(KRDrawingCommandCache, OnlyInMagnifyDrawsNothingInEitherCache) {
    CommandFixture f;
    auto c = f.add();
    c->setMagnifyOption(3);
    KRClickRegions r;
    KRCallerCache cache;
    EXPECT_EQ(c->drawingObjectForScale(screenInfo(), 1, r), nullptr);
    EXPECT_EQ(c->drawingObjectForScale(screenInfo(), 1, r, &cache), nullptr);
    // The count shows that the null comes from the magnify option before any computation, not from
    // a computation that failed.
    EXPECT_EQ(c->computations, 0);
}

TEST(KRDrawingCommandCache, FailingComputationIsReportedAndDrawsNothing) {
    CommandFixture f;
    auto c = f.add();
    c->fail = true;
    // Messages are collected globally, so older ones must go first for the check below to prove
    // anything.
    app_test::clearMessages();
    KRClickRegions r;
    EXPECT_EQ(c->drawingObjectForScale(screenInfo(), 1, r), nullptr);
    EXPECT_FALSE(app_test::messages().empty());
}

// Two commands, the second cropped by the first. The base class has built document and graph
// before the members add their commands, and both commands exist before the constructor body links
// them. The final clearing lets each test begin without a cached drawing.
struct CropFixture : CommandFixture {
    std::shared_ptr<CountingCommand> cropper = add();
    std::shared_ptr<CountingCommand> cropped = add();
    CropFixture() {
        doc.inStream([&] { cropped->cropWithSelector()->selectThisCommand(cropper.get()); });
        cropped->clearCachedDrawing();
    }
};

TEST(KRDrawingCommandCache, CropWithClipsByThePathThenByTheGraphRegion) {
    CropFixture f;
    ASSERT_EQ(f.cropped->croppingCommand(), f.cropper.get());
    KRClickRegions r;
    auto info = screenInfo();
    auto drawing = f.cropped->drawingObjectForScale(info, 1, r);
    ASSERT_TRUE(drawing);
    // This returns the path that the drawing already used, because the scaling is the same. That
    // is why the inner group can be compared by pointer, and why pathComputations is still 1 at
    // the end.
    auto path = f.cropper->croppingPathForScale(info);
    ASSERT_TRUE(path);
    // Outermost: the graph region; inside it the cropping command's path.
    auto region = std::dynamic_pointer_cast<VQDrawingPathRectangle>(drawing->croppingPath());
    ASSERT_TRUE(region);
    EXPECT_TRUE(region->pointLiesInside(_Point2D{99, 99}));
    EXPECT_FALSE(region->pointLiesInside(_Point2D{101, 50}));
    ASSERT_EQ(drawing->count(), 1u);
    auto inner = std::dynamic_pointer_cast<VQDrawingGroup>(drawing->objectAtIndex(0));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->croppingPath(), path);

    EXPECT_EQ(f.cropped->drawingObjectForScale(info, 1, r), drawing);
    EXPECT_EQ(f.cropped->computations, 1);
    EXPECT_EQ(f.cropper->pathComputations, 1);
}

TEST(KRDrawingCommandCache, NewCroppingPathForcesAFreshCrop) {
    CropFixture f;
    KRClickRegions r;
    KRCallerCache cache;
    auto own = f.cropped->drawingObjectForScale(screenInfo(), 1, r);
    auto viaCaller = f.cropped->drawingObjectForScale(screenInfo(), 1, r, &cache);
    // Taken before the path changes, to prove afterwards that the cropped command was not marked
    // as changed. Its change count alone would still allow reuse, so both caches must also compare
    // the cropping path object.
    const int32_t count = f.cropped->changeCount();
    // The cropping command changes (a new path object); the cropped one does not.
    f.cropper->clearCachedDrawing();
    EXPECT_NE(f.cropped->drawingObjectForScale(screenInfo(), 1, r), own);
    EXPECT_NE(f.cropped->drawingObjectForScale(screenInfo(), 1, r, &cache), viaCaller);
    EXPECT_EQ(f.cropped->changeCount(), count);
    EXPECT_EQ(f.cropper->pathComputations, 2);
}

TEST(KRDrawingCommandCache, EmptyCroppingPathDrawsNothing) {
    CropFixture f;
    // A path without area leaves nothing visible, so the result is null and not an unclipped
    // drawing.
    f.cropper->cropRect = VQRect{0, 0, 0, 0};
    KRClickRegions r;
    KRCallerCache cache;
    EXPECT_EQ(f.cropped->drawingObjectForScale(screenInfo(), 1, r), nullptr);
    EXPECT_EQ(f.cropped->drawingObjectForScale(screenInfo(), 1, r, &cache), nullptr);
}

TEST(KRDrawingCommandCache, CroppingPathIsCachedPerScaling) {
    CommandFixture f;
    auto c = f.add();
    auto a = c->croppingPathForScale(screenInfo(2));
    EXPECT_EQ(c->croppingPathForScale(screenInfo(2)), a);
    EXPECT_NE(c->croppingPathForScale(screenInfo(3)), a);
    auto pdf = c->croppingPathForScale(pdfInfo(3));
    // The first PDF path is held in pdf while the second is made, so their addresses must differ.
    // Count so far: scaling 2, scaling 3 and two PDF paths make 4, with the repeat at scaling 2
    // served from the cache.
    EXPECT_NE(pdf, c->croppingPathForScale(pdfInfo(3)));
    EXPECT_EQ(c->pathComputations, 4);
    // PDF paths are not kept: the screen path of scale 3 is still the cached one.
    c->croppingPathForScale(screenInfo(3));
    EXPECT_EQ(c->pathComputations, 4);
}

TEST(KRDrawingCommandCache, ClickedInsideCropFollowsTheCroppingPath) {
    CropFixture f;
    // A command with no cropping command counts every point as inside, however far away, and needs
    // no info for it.
    auto lone = f.add();
    for (auto p : {_Point2D{-1000, 3}, _Point2D{5, 5}, _Point2D{1e9, -1e9}})
        EXPECT_TRUE(lone->clickedInsideCropScale(p, nullptr));
    // Before the cropping command offered a path nothing is inside it.
    EXPECT_FALSE(f.cropped->clickedInsideCropScale(_Point2D{5, 5}, nullptr));
    KRClickRegions r;
    // Drawing fetches the path from the cropping command, and the hit test then uses that path: x
    // = 5 is inside, x = 60 outside.
    f.cropped->drawingObjectForScale(screenInfo(), 1, r);
    EXPECT_TRUE(f.cropped->clickedInsideCropScale(_Point2D{5, 5}, nullptr));
    EXPECT_FALSE(f.cropped->clickedInsideCropScale(_Point2D{60, 5}, nullptr));
}

}  // namespace
