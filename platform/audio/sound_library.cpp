#include "platform/audio/sound_library.h"

#include <functional>

#include "platform/audio/audio_output.h"
#include "platform/audio/synth.h"
#include "platform/core/recipe_book.h"

namespace tg {

namespace {

using synth::Buffer;
using synth::midiHertz;
using synth::Noise;
using synth::Note;
using synth::Wave;

std::vector<float> click() {
  Buffer b(0.04);
  b.add(Note{.lengthSeconds = 0.04, .hertz = 1400, .endHertz = 1100, .gain = 0.6f, .attackSeconds = 0.001,
             .decayPerSecond = 90, .overtone = 0.3f});
  return b.finish(0.5f);
}

std::vector<float> clickBack() {
  Buffer b(0.06);
  b.add(Note{.lengthSeconds = 0.06, .hertz = 950, .endHertz = 600, .gain = 0.6f, .attackSeconds = 0.001,
             .decayPerSecond = 60, .overtone = 0.2f});
  return b.finish(0.5f);
}

std::vector<float> denied() {
  // Two soft low notes, the second lower: "no".
  Buffer b(0.3);
  b.add(Note{.lengthSeconds = 0.13, .hertz = 233, .gain = 0.5f, .wave = Wave::SoftSquare, .decayPerSecond = 8});
  b.add(Note{.startSeconds = 0.14, .lengthSeconds = 0.16, .hertz = 196, .gain = 0.5f, .wave = Wave::SoftSquare,
             .decayPerSecond = 8});
  return b.finish(0.45f);
}

std::vector<float> pickBlock() {
  // A light knock of wood on wood, rising a little.
  Buffer b(0.15);
  b.add(Note{.lengthSeconds = 0.15, .hertz = 420, .endHertz = 640, .gain = 0.6f, .wave = Wave::Triangle,
             .attackSeconds = 0.002, .decayPerSecond = 30});
  b.add(Noise{.lengthSeconds = 0.03, .gain = 0.25f, .decayPerSecond = 120, .smoothing = 0.6f, .seed = 7});
  return b.finish(0.5f);
}

std::vector<float> bubble() {
  Buffer b(0.16);
  b.add(Note{.lengthSeconds = 0.16, .hertz = 320, .endHertz = 980, .gain = 0.6f, .attackSeconds = 0.004,
             .decayPerSecond = 18});
  return b.finish(0.5f);
}

Note bell(double start, double hertz, float gain, double length = 0.5) {
  return Note{.startSeconds = start, .lengthSeconds = length, .hertz = hertz, .gain = gain, .attackSeconds = 0.002,
              .decayPerSecond = 9, .releaseSeconds = 0.05, .overtone = 0.35f};
}

std::vector<float> coins() {
  Buffer b(0.6);
  b.add(bell(0, 1318.5, 0.5f));
  b.add(bell(0.08, 1760, 0.5f, 0.52));
  b.add(bell(0.16, 2093, 0.35f, 0.44));
  return b.finish(0.45f);
}

std::vector<float> coinCount() {
  Buffer b(0.25);
  b.add(bell(0, 1568, 0.5f, 0.25));
  return b.finish(0.4f);
}

std::vector<float> ticTac() {
  // Three seconds of a clock: tic (higher) and tac (lower) every half second.
  Buffer b(3.0);
  for (int i = 0; i < 6; ++i) {
    const double t = i * 0.5;
    const bool tic = i % 2 == 0;
    b.add(Note{.startSeconds = t, .lengthSeconds = 0.05, .hertz = tic ? 2200.0 : 1650.0, .gain = 0.4f,
               .attackSeconds = 0.0005, .decayPerSecond = 110});
    b.add(Noise{.startSeconds = t, .lengthSeconds = 0.03, .gain = 0.25f, .decayPerSecond = 200, .smoothing = 0.2f,
                .seed = uint32_t(11 + i)});
  }
  return b.finish(0.45f);
}

std::vector<float> bomb() {
  Buffer b(1.6);
  b.add(Noise{.lengthSeconds = 1.6, .gain = 0.8f, .decayPerSecond = 3.2, .smoothing = 0.93f, .seed = 99});
  b.add(Noise{.lengthSeconds = 0.25, .gain = 0.4f, .decayPerSecond = 14, .smoothing = 0.5f, .seed = 5});
  b.add(Note{.lengthSeconds = 1.2, .hertz = 90, .endHertz = 35, .gain = 0.9f, .attackSeconds = 0.003,
             .decayPerSecond = 4});
  return b.finish(0.7f);
}

std::vector<float> fanfare() {
  // A rising major arpeggio ending on a held, gently wavering top note.
  Buffer b(1.7);
  const int notes[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i)
    b.add(Note{.startSeconds = i * 0.14, .lengthSeconds = 0.22, .hertz = midiHertz(notes[i]), .gain = 0.45f,
               .wave = Wave::Triangle, .decayPerSecond = 4, .overtone = 0.2f});
  b.add(Note{.startSeconds = 0.42, .lengthSeconds = 1.25, .hertz = midiHertz(84), .gain = 0.5f, .wave = Wave::Triangle,
             .attackSeconds = 0.01, .decayPerSecond = 1.2, .releaseSeconds = 0.3, .vibratoHertz = 5.5,
             .vibratoDepth = 0.006, .overtone = 0.2f});
  for (int n : {60, 64, 67})  // the chord below it
    b.add(Note{.startSeconds = 0.42, .lengthSeconds = 1.25, .hertz = midiHertz(n), .gain = 0.18f, .attackSeconds = 0.02,
               .decayPerSecond = 1.5, .releaseSeconds = 0.3});
  return b.finish(0.5f);
}

std::vector<float> buy() {
  Buffer b(0.55);
  b.add(bell(0, 1046.5, 0.45f, 0.2));
  b.add(bell(0.07, 1568, 0.5f, 0.48));
  b.add(Noise{.startSeconds = 0.07, .lengthSeconds = 0.3, .gain = 0.08f, .decayPerSecond = 12, .smoothing = 0.1f,
              .seed = 3});
  return b.finish(0.45f);
}

// A short loop-friendly tune: a bass on beats one and three, a soft chord per bar, an
// eighth-note melody (0 rests) and a quiet hi-hat on the off-beats.
struct Bar {
  int root;  // MIDI number of the chord's root, bass octave
  bool minor;
  int melody[8];
};

// How long a song of `barCount` bars at `bpm` lasts: the bars and half a second to ring out.
double songSeconds(double bpm, size_t barCount) { return 4 * 60.0 / bpm * double(barCount) + 0.5; }

std::vector<float> song(double bpm, const std::vector<Bar>& bars) {
  const double beat = 60.0 / bpm;
  Buffer b(songSeconds(bpm, bars.size()));
  const double barSeconds = 4 * beat;
  for (size_t i = 0; i < bars.size(); ++i) {
    const Bar& bar = bars[i];
    const double t0 = double(i) * barSeconds;
    for (int k : {0, 2})
      b.add(Note{.startSeconds = t0 + k * beat, .lengthSeconds = 2 * beat, .hertz = midiHertz(bar.root), .gain = 0.35f,
                 .attackSeconds = 0.01, .decayPerSecond = 2.5, .releaseSeconds = 0.08, .overtone = 0.25f});
    for (int interval : {0, bar.minor ? 3 : 4, 7})
      b.add(Note{.startSeconds = t0, .lengthSeconds = barSeconds, .hertz = midiHertz(bar.root + 12 + interval),
                 .gain = 0.09f, .wave = Wave::Triangle, .attackSeconds = 0.06, .decayPerSecond = 0.8,
                 .releaseSeconds = 0.15});
    for (int k = 0; k < 8; ++k) {
      const double t = t0 + k * beat / 2;
      if (bar.melody[k] > 0)
        b.add(Note{.startSeconds = t, .lengthSeconds = beat * 0.48, .hertz = midiHertz(bar.melody[k]), .gain = 0.28f,
                   .attackSeconds = 0.008, .decayPerSecond = 5, .releaseSeconds = 0.04, .vibratoHertz = 5,
                   .vibratoDepth = 0.003, .overtone = 0.15f});
      if (k % 2 == 1)
        b.add(Noise{.startSeconds = t, .lengthSeconds = 0.05, .gain = 0.04f, .decayPerSecond = 80,
                    .smoothing = 0.05f, .seed = uint32_t(100 + i * 8 + size_t(k))});
    }
  }
  return b.finish(0.4f);
}

std::vector<float> song1() {
  return song(112, {{48, false, {76, 79, 81, 79, 76, 0, 72, 74}},
                    {43, false, {74, 79, 74, 71, 74, 0, 79, 0}},
                    {45, true, {72, 76, 81, 76, 72, 0, 69, 72}},
                    {41, false, {69, 72, 77, 76, 74, 72, 0, 0}}});
}

std::vector<float> song2() {
  return song(96, {{45, true, {69, 72, 76, 72, 69, 0, 76, 74}},
                   {41, false, {72, 69, 65, 69, 72, 0, 0, 0}},
                   {48, false, {67, 72, 76, 79, 76, 72, 0, 0}},
                   {43, false, {74, 71, 67, 71, 74, 0, 71, 0}}});
}

std::vector<float> song3() {
  return song(124, {{41, false, {77, 81, 84, 81, 77, 0, 72, 0}},
                    {38, true, {74, 77, 81, 77, 74, 0, 69, 0}},
                    {46, false, {70, 74, 77, 74, 70, 0, 77, 0}},
                    {48, false, {72, 76, 79, 76, 72, 74, 76, 0}},
                    {41, false, {77, 81, 84, 81, 77, 0, 72, 0}},
                    {38, true, {74, 77, 81, 77, 74, 0, 69, 0}},
                    {46, false, {70, 74, 77, 74, 70, 72, 74, 0}},
                    {48, false, {76, 74, 72, 0, 77, 0, 0, 0}}});
}

// Each sound's recipe and the length of the buffer it fills, so a clip's length is known
// before it is made.
struct SoundRecipe {
  std::vector<float> (*make)();
  double seconds;
};

const std::vector<std::pair<std::string, SoundRecipe>>& recipes() {
  static const std::vector<std::pair<std::string, SoundRecipe>> r = {
      {"click", {click, 0.04}},          {"clickBack", {clickBack, 0.06}},
      {"denied", {denied, 0.3}},         {"pickBlock", {pickBlock, 0.15}},
      {"bubble", {bubble, 0.16}},        {"coins", {coins, 0.6}},
      {"coinCount", {coinCount, 0.25}},  {"ticTac", {ticTac, 3.0}},
      {"bomb", {bomb, 1.6}},             {"fanfare", {fanfare, 1.7}},
      {"buy", {buy, 0.55}},              {"song1", {song1, songSeconds(112, 4)}},
      {"song2", {song2, songSeconds(96, 4)}}, {"song3", {song3, songSeconds(124, 8)}}};
  return r;
}

}  // namespace

using SoundBook = RecipeBook<AudioClipPtr, SoundRecipe>;

AudioClipPtr SoundLibrary::get(std::string_view name) {
  static SoundBook book;
  // Made when first heard: the songs alone take a good part of a second to make. Without a
  // sound device they are only timed, never made.
  AudioClipPtr clip = book.get(recipes(), name, [](const std::string& n, const SoundRecipe& r) {
    return makeAudioClipOnFirstUse(n, r.make, synth::Buffer::lengthOf(r.seconds));
  });
  // With one, the long ones are made ahead, off the game thread, before they are played.
  if (clip) audioOutput().prepare(clip);
  return clip;
}

const std::vector<std::string>& SoundLibrary::names() {
  static const std::vector<std::string> n = SoundBook::names(recipes());
  return n;
}

}  // namespace tg
