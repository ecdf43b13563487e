#pragma once
// A horizontal pager over cells asked of a data source: the strip (`content`) holds one cell per
// page side by side; a drag of more than 100 units turns one page, a shorter one springs back.
// The first page ignores a rightward drag and the last a leftward one.

#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Korvane {

class PageView;

class IPageViewDataSource {
 public:
  virtual ~IPageViewDataSource() = default;
  virtual int NumberOfPages(PageView& view) = 0;
  virtual engine::Vector2 PageSize(PageView& view) = 0;
  /// A cell for the page, from `view.DequeueCell()` or new; placed by the pager.
  virtual engine::GameObject* CellForPage(PageView& view, int index) = 0;
  /// The cell became the current page (or was refreshed as it).
  virtual void PageCellActivated(engine::GameObject* cell, int index) = 0;
};

class PageView : public engine::Script<PageView>,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler {
 public:
  static constexpr float kTurnDistance = 100.0f;
  static constexpr float kTurnSeconds = 0.4f;

  // The engine has a pager of its own by the plain name.
  static const std::string& StaticTypeName() {
    static const std::string name = "KorvanePageView";
    return name;
  }
  const std::string& TypeName() const override { return StaticTypeName(); }

  engine::Ref<engine::ui::RectTransform> content;
  IPageViewDataSource* dataSource = nullptr;
  float sizeX = 0.0f;
  int pageIndex = 0;
  engine::Event<int> onPageIndexChanged;

  void LoadData();
  void ToPageIndex(int index);
  int PageCount() const;
  /// A stored cell made active again, or none.
  engine::GameObject* DequeueCell();
  engine::GameObject* CellAt(int index) const;
  float accumulatedDelta() const { return delta_; }

  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;
  /// The same steps in canvas units, for code that drags without a pointer.
  void BeginDrag();
  void Drag(float deltaX);
  void EndDrag();

  void OnDestroy() override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  float CanvasScale() const;
  void Activate(int index);
  void MoveTo(int index);

  std::map<int, engine::Ref<engine::GameObject>> cells_;
  std::vector<engine::Ref<engine::GameObject>> reuse_;
  float startX_ = 0.0f;
  float delta_ = 0.0f;
  engine::TweenRef tween_;
};

}  // namespace Korvane
