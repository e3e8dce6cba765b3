#include "deliverynotes/NotePreview.h"

#include "print/PrintCanvas.h"

namespace
{
// Without a window the document is built all the same and simply not shown.
class CanvasOnlyPreview : public NotePreview
{
public:
    PrintCanvas& vsp() override { return m_vsp; }
    void show() override {}

private:
    PrintCanvas m_vsp;
};
} // namespace

NotePreviewFactory& notePreviewFactory()
{
    static NotePreviewFactory factory = [] {
        return std::unique_ptr<NotePreview>(std::make_unique<CanvasOnlyPreview>());
    };
    return factory;
}
