#pragma once
// A scene written out as text, everything a layout sets in it: every control with its templates and
// every property, the layout's pictures, scroll links and behaviour fields by the place of the control
// they hold, and the number of press handlers of each button. Two scenes built from one layout in
// different ways must give the same text.
#include <map>
#include <sstream>
#include <string>

#include "Engine/Scene.h"

namespace enginetest {

namespace detail {

class SceneWriter {
public:
    std::string Write(engine::Scene& scene) {
        // First the places, so that a link may name a control written later.
        Place(scene.Root(), "root");
        out_ << "scene " << scene.Number() << " \"" << scene.Name() << "\" " << scene.File() << " canvas "
             << Num(scene.CanvasWidth()) << "x" << Num(scene.CanvasHeight()) << "\n";
        Control(scene.Root(), 0);
        for (const auto& behaviour : scene.Behaviours()) {
            out_ << "behaviour " << behaviour->Type().name << (behaviour->HasStarted() ? " started" : "")
                 << "\n";
            for (const engine::FieldBinding& field : behaviour->Type().fields) {
                out_ << "  " << field.name << ":";
                for (engine::Control* c : field.get(*behaviour))
                    out_ << " " << PlaceOf(c);
                out_ << "\n";
            }
        }
        return out_.str();
    }

    // One control and its tree, places counted from it.
    std::string WriteControl(engine::Control& control) {
        Place(control, "top");
        Control(control, 0);
        return out_.str();
    }

    // The pictures the scene names, in name order, by what they show.
    void Pictures(engine::Scene& scene, const std::vector<std::string>& names) {
        for (const std::string& name : names)
            out_ << "image " << name << " = "
                 << Sprite(scene.HasPicture(name) ? scene.Picture(name).get() : nullptr) << "\n";
    }

private:
    static std::string Num(float v) {
        std::ostringstream s;
        s.precision(9);
        s << v;
        return s.str();
    }
    static std::string ColorText(const engine::Color& c) {
        return "(" + Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a) + ")";
    }
    static std::string Sprite(const engine::Sprite* sprite) {
        if (!sprite) return "none";
        if (!sprite->texture) return "no texture";
        return sprite->texture->location + " " + std::to_string(sprite->texture->width) + "x" +
               std::to_string(sprite->texture->height) + " [" + Num(sprite->rect.x) + "," +
               Num(sprite->rect.y) + "," + Num(sprite->rect.w) + "," + Num(sprite->rect.h) + "] pivot " +
               Num(sprite->pivotX) + "," + Num(sprite->pivotY);
    }

    void Place(engine::Control& c, const std::string& place) {
        places_[&c] = place;
        if (auto* container = dynamic_cast<engine::Container*>(&c); container && container->Template())
            Place(*container->Template(), place + "/template");
        for (std::size_t i = 0; i < c.Children().size(); ++i)
            Place(*c.Children()[i], place + "/" + std::to_string(i));
    }
    std::string PlaceOf(const engine::Control* c) const {
        if (!c) return "null";
        auto it = places_.find(c);
        return it == places_.end() ? "OUTSIDE" : it->second;
    }

    void Control(engine::Control& c, int depth) {
        out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << engine::KindName(c.Kind()) << " \""
             << c.Name() << "\" at " << PlaceOf(&c) << " rect [" << Num(c.GetRect().x) << ","
             << Num(c.GetRect().y) << "," << Num(c.GetRect().w) << "," << Num(c.GetRect().h) << "]"
             << (c.IsShown() ? "" : " hidden");
        if (auto* p = dynamic_cast<engine::Panel*>(&c))
            out_ << " color " << ColorText(p->GetColor()) << (p->clickThrough ? " clickThrough" : "");
        if (auto* l = dynamic_cast<engine::Label*>(&c))
            out_ << " text \"" << l->Text() << "\" color " << ColorText(l->GetColor()) << " size "
                 << Num(l->fontSize) << " align " << static_cast<int>(l->align) << " wrap " << l->wrap
                 << " rich " << l->rich;
        if (auto* b = dynamic_cast<engine::Button*>(&c))
            out_ << " text \"" << b->Text() << "\" color " << ColorText(b->GetColor()) << " textColor "
                 << ColorText(b->GetTextColor()) << " size " << Num(b->fontSize) << " interactable "
                 << b->IsInteractable() << " picture " << Sprite(b->Picture().get()) << " presses "
                 << b->PressHandlers().size();
        if (auto* s = dynamic_cast<engine::Slider*>(&c))
            out_ << " min " << Num(s->minValue) << " max " << Num(s->maxValue) << " value " << Num(s->Value())
                 << " fill " << ColorText(s->fillColor) << " back " << ColorText(s->backColor);
        if (auto* s = dynamic_cast<engine::Scrollbar*>(&c)) out_ << " value " << Num(s->Value());
        if (auto* i = dynamic_cast<engine::Image*>(&c))
            out_ << " picture " << Sprite(i->Picture().get()) << " color " << ColorText(i->GetColor())
                 << " fill " << Num(i->FillAmount()) << " method " << static_cast<int>(i->fillMethod)
                 << (i->clickThrough ? " clickThrough" : "");
        if (auto* k = dynamic_cast<engine::Container*>(&c))
            out_ << " arrangement " << static_cast<int>(k->arrangement) << " spacing " << Num(k->spacing)
                 << " columns " << k->columns;
        if (auto* v = dynamic_cast<engine::ScrollView*>(&c))
            out_ << " scrollbar " << PlaceOf(v->GetScrollbar());
        out_ << "\n";
        if (auto* k = dynamic_cast<engine::Container*>(&c); k && k->Template()) {
            out_ << std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') << "template:\n";
            Control(*k->Template(), depth + 2);
        }
        for (const auto& child : c.Children())
            Control(*child, depth + 1);
    }

    std::ostringstream out_;
    std::map<const engine::Control*, std::string> places_;
};

}  // namespace detail

// A control and its tree, every property as SceneText writes it.
inline std::string ControlText(engine::Control& control) {
    return detail::SceneWriter().WriteControl(control);
}

// `images`: the names of the layout's "images", whose pictures are written too.
inline std::string SceneText(engine::Scene& scene, const std::vector<std::string>& images = {}) {
    detail::SceneWriter writer;
    writer.Pictures(scene, images);
    return writer.Write(scene);
}

}  // namespace enginetest
