#pragma once
// Scene 12, the picture puzzle that follows the cake. The child drags twelve coloured pieces onto their
// grey outlines on the board. Six are offered at first; placing pieces 1, 2, 3, 4, 9 and 10 brings out
// 5, 12, 11, 8, 7 and 6. Once all twelve are in, the side trays slide away, the finished picture shows
// and the board grows; a tap on the level-complete panel leads on to the cupcake. While music is on
// the puzzle plays its own tune in place of the game's background music.
//
// The pieces are dragged by DragPuzzleScene controllers, added to all twelve when the instruction card
// has gone (a hidden piece's controller starts when the piece comes out).
#include <vector>

#include "engine/components/audio_source.h"
#include "engine/components/particle_system.h"
#include "engine/core/component.h"

namespace game {

class MinigamePuzzle : public eng::Component {
 public:
  static constexpr int kPieces = 12;

  // This controller while its scene runs (empty once it has ended).
  static inline MinigamePuzzle* instance = nullptr;
  static void resetStatics() { instance = nullptr; }

  eng::ObjectRef mainPuzzle;                  // the board; placed pieces become its children
  eng::ObjectRef fullImage;                   // the finished picture, shown at the end
  std::vector<eng::ObjectRef> coloredPieces;  // pieces 1 to 12; each is named after its drag row ("1-1")
  std::vector<eng::ObjectRef> greyPieces;     // their outlines on the board, each with its hint animator
  int pieceCounter = 0;                       // pieces placed
  eng::ObjectRef slide1, slide2;              // the two trays that slide apart at the end
  eng::ObjectRef levelCompletePanel, instructionPanel;
  eng::Color greyPieceColor;  // an outline's colour at rest
  eng::Ref<eng::ParticleSystem> firework;
  eng::Ref<eng::AudioSource> pieceMatch, levelComplete, normalButton, bgRemoveSound, bgSound;

  // --- scheduled by name
  void InstructionOff();
  void LevelComplete();
  void Delay();
  // --- bound to the level-complete panel
  void OnTap();
  // --- called by DragPuzzleScene when piece k reaches its place
  void collisonObject1() { placePiece(1); }
  void collisonObject2() { placePiece(2); }
  void collisonObject3() { placePiece(3); }
  void collisonObject4() { placePiece(4); }
  void collisonObject5() { placePiece(5); }
  void collisonObject6() { placePiece(6); }
  void collisonObject7() { placePiece(7); }
  void collisonObject8() { placePiece(8); }
  void collisonObject9() { placePiece(9); }
  void collisonObject10() { placePiece(10); }
  void collisonObject11() { placePiece(11); }
  void collisonObject12() { placePiece(12); }

  // The hint animation of outline `index` (0 to 11): on while its piece is held, off (and back to its
  // rest colour) when the piece is let go or placed.
  void setOutlineHint(int index, bool on);

  void start() override;
  void onDestroy() override;
  void bindFields(eng::FieldBinder& b) override;
  const eng::MethodTable* methods() const override;
  const char* typeName() const override { return "MinigamePuzzle"; }

 private:
  void placePiece(int k);
};

}  // namespace game
