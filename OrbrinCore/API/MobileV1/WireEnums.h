/*
 * Pairs the enumerators of the shared value sets with the exact texts that stand for them in JSON.
 * Each set is an enum class followed by an enumTexts overload whose unnamed argument serves only
 * to pick the table by type, so generic code can find the right one through the enum's namespace.
 * std::to_array takes the table size from the list, so a new value needs an enumerator and a row
 * but no count. An enumerator without a row still compiles and simply has no text. The tables are
 * constexpr and share no state.
 */
#pragma once

// Value sets that many own-API records share; each travels as its raw text.

#include "OrbrinCore/JSON/EnumText.h"

#include <array>

namespace MobileV1::Wire {

// deal stage
enum class DealStage { lead, qualified, proposal, negotiation, won, lost };
// lead comes first and so has the value 0, which makes it the stage a value-initialised DealStage
// holds.
constexpr auto enumTexts(DealStage)
{
    // The element type is spelled out because the inner braces alone give std::to_array nothing to
    // deduce it from.
    return std::to_array<EnumEntry<DealStage>>({
        {DealStage::lead, "lead"},
        {DealStage::qualified, "qualified"},
        {DealStage::proposal, "proposal"},
        {DealStage::negotiation, "negotiation"},
        {DealStage::won, "won"},
        {DealStage::lost, "lost"}});
}

// company status
enum class CompanyStatus { prospect, client, past };
// client is a company status here; NewTaskVisibility uses the same text for something else, and
// the separate enum types keep the two from being mixed.
constexpr auto enumTexts(CompanyStatus)
{
    return std::to_array<EnumEntry<CompanyStatus>>({
        {CompanyStatus::prospect, "prospect"},
        {CompanyStatus::client, "client"},
        {CompanyStatus::past, "past"}});
}

// proposal status
enum class ProposalStatus { sent, approved, changesRequested, declined, withdrawn };
// changesRequested travels as changes_requested, so a text made from the enumerator's name would
// not match. Unlike PostStatus, this set has no draft.
constexpr auto enumTexts(ProposalStatus)
{
    return std::to_array<EnumEntry<ProposalStatus>>({
        {ProposalStatus::sent, "sent"},
        {ProposalStatus::approved, "approved"},
        {ProposalStatus::changesRequested, "changes_requested"},
        {ProposalStatus::declined, "declined"},
        {ProposalStatus::withdrawn, "withdrawn"}});
}

// contact touch
enum class ContactTouch { note, call, meeting };
// Each row names its own enumerator, so the rows can be reordered without changing which text
// belongs to which value.
constexpr auto enumTexts(ContactTouch)
{
    return std::to_array<EnumEntry<ContactTouch>>({
        {ContactTouch::note, "note"},
        {ContactTouch::call, "call"},
        {ContactTouch::meeting, "meeting"}});
}

// delivery level
enum class DeliveryLevel { fits, tight, over };
// As numbers, fits is 0, tight is 1 and over is 2. A level inserted between them would shift the
// numbers but leave the texts as they are.
constexpr auto enumTexts(DeliveryLevel)
{
    return std::to_array<EnumEntry<DeliveryLevel>>({
        {DeliveryLevel::fits, "fits"},
        {DeliveryLevel::tight, "tight"},
        {DeliveryLevel::over, "over"}});
}

// record kind
enum class RecordKind { companies, people, deals };
// These texts are plural, while InboxSignalSubject writes deal and company in the singular, so a
// text from one set has no row in the other.
constexpr auto enumTexts(RecordKind)
{
    return std::to_array<EnumEntry<RecordKind>>({
        {RecordKind::companies, "companies"},
        {RecordKind::people, "people"},
        {RecordKind::deals, "deals"}});
}

// automation run status
enum class AutomationRunStatus { running, succeeded, failed, skipped };
// Code that tests only for succeeded and failed misses two states: running and skipped.
constexpr auto enumTexts(AutomationRunStatus)
{
    return std::to_array<EnumEntry<AutomationRunStatus>>({
        {AutomationRunStatus::running, "running"},
        {AutomationRunStatus::succeeded, "succeeded"},
        {AutomationRunStatus::failed, "failed"},
        {AutomationRunStatus::skipped, "skipped"}});
}

// inbox signal kind
enum class InboxSignalKind { closePassed, noStep, stalled, quiet, proposalUnopened, proposalExpiring, startProject };
// Five of the seven texts differ from their enumerators, as closePassed becomes close_passed; only
// stalled and quiet are the same in both.
constexpr auto enumTexts(InboxSignalKind)
{
    return std::to_array<EnumEntry<InboxSignalKind>>({
        {InboxSignalKind::closePassed, "close_passed"},
        {InboxSignalKind::noStep, "no_step"},
        {InboxSignalKind::stalled, "stalled"},
        {InboxSignalKind::quiet, "quiet"},
        {InboxSignalKind::proposalUnopened, "proposal_unopened"},
        {InboxSignalKind::proposalExpiring, "proposal_expiring"},
        {InboxSignalKind::startProject, "start_project"}});
}

// inbox signal subject
enum class InboxSignalSubject { deal, company, proposal };
// The set does not line up with RecordKind: it has proposal but nothing for people, so a subject
// cannot be turned into a record kind for each value.
constexpr auto enumTexts(InboxSignalSubject)
{
    return std::to_array<EnumEntry<InboxSignalSubject>>({
        {InboxSignalSubject::deal, "deal"},
        {InboxSignalSubject::company, "company"},
        {InboxSignalSubject::proposal, "proposal"}});
}

// gender
enum class Gender { female, male, other };
// other is a value of its own. A record that must express that nothing was given needs a
// std::optional around the enum.
constexpr auto enumTexts(Gender)
{
    return std::to_array<EnumEntry<Gender>>({
        {Gender::female, "female"},
        {Gender::male, "male"},
        {Gender::other, "other"}});
}

// assistant access mode
enum class AgentsMode { off, read, drafts, full };
// The values widen from off, which is 0, to full, which is 3. Reordering them would change any
// comparison by number and the mode that a value-initialised variable holds.
constexpr auto enumTexts(AgentsMode)
{
    return std::to_array<EnumEntry<AgentsMode>>({
        {AgentsMode::off, "off"},
        {AgentsMode::read, "read"},
        {AgentsMode::drafts, "drafts"},
        {AgentsMode::full, "full"}});
}

// brand-book page kind
enum class BrandBookPageKind { cover, contents, mission, values, logo, logoRules, colors, colorRules, typography, photography, template_, document, voice, voicePairs, notes, downloads, onepager };
// template is a C++ keyword, so the enumerator carries a trailing underscore while its text does
// not. Kinds of two words keep their capital in the text, as in logoRules.
constexpr auto enumTexts(BrandBookPageKind)
{
    return std::to_array<EnumEntry<BrandBookPageKind>>({
        {BrandBookPageKind::cover, "cover"},
        {BrandBookPageKind::contents, "contents"},
        {BrandBookPageKind::mission, "mission"},
        {BrandBookPageKind::values, "values"},
        {BrandBookPageKind::logo, "logo"},
        {BrandBookPageKind::logoRules, "logoRules"},
        {BrandBookPageKind::colors, "colors"},
        {BrandBookPageKind::colorRules, "colorRules"},
        {BrandBookPageKind::typography, "typography"},
        {BrandBookPageKind::photography, "photography"},
        {BrandBookPageKind::template_, "template"},
        {BrandBookPageKind::document, "document"},
        {BrandBookPageKind::voice, "voice"},
        {BrandBookPageKind::voicePairs, "voicePairs"},
        {BrandBookPageKind::notes, "notes"},
        {BrandBookPageKind::downloads, "downloads"},
        {BrandBookPageKind::onepager, "onepager"}});
}

// brand-book section
enum class BrandBookSection { intro, logo, colors, typography, photography, templates, documents, voice, notes };
// Coarser than BrandBookPageKind, and not convertible by text: templates and documents are plural
// here but singular there, and intro has no page kind of that name.
constexpr auto enumTexts(BrandBookSection)
{
    return std::to_array<EnumEntry<BrandBookSection>>({
        {BrandBookSection::intro, "intro"},
        {BrandBookSection::logo, "logo"},
        {BrandBookSection::colors, "colors"},
        {BrandBookSection::typography, "typography"},
        {BrandBookSection::photography, "photography"},
        {BrandBookSection::templates, "templates"},
        {BrandBookSection::documents, "documents"},
        {BrandBookSection::voice, "voice"},
        {BrandBookSection::notes, "notes"}});
}

// brand-check section
enum class BrandCheckSection { logo, colors, typography, voice, layout };
// Shares logo, colors, typography and voice with BrandBookSection, but layout has no counterpart
// there, so a conversion has to handle it.
constexpr auto enumTexts(BrandCheckSection)
{
    return std::to_array<EnumEntry<BrandCheckSection>>({
        {BrandCheckSection::logo, "logo"},
        {BrandCheckSection::colors, "colors"},
        {BrandCheckSection::typography, "typography"},
        {BrandCheckSection::voice, "voice"},
        {BrandCheckSection::layout, "layout"}});
}

// brand-check finding
enum class BrandCheckFinding { offPalette, forbiddenWord, foreignFont, lowContrast, formatSize, lowResolution, fileSize, fileType, noBleed };
// The findings travel in camel case, so lowContrast is sent unchanged and low_contrast has no row.
constexpr auto enumTexts(BrandCheckFinding)
{
    return std::to_array<EnumEntry<BrandCheckFinding>>({
        {BrandCheckFinding::offPalette, "offPalette"},
        {BrandCheckFinding::forbiddenWord, "forbiddenWord"},
        {BrandCheckFinding::foreignFont, "foreignFont"},
        {BrandCheckFinding::lowContrast, "lowContrast"},
        {BrandCheckFinding::formatSize, "formatSize"},
        {BrandCheckFinding::lowResolution, "lowResolution"},
        {BrandCheckFinding::fileSize, "fileSize"},
        {BrandCheckFinding::fileType, "fileType"},
        {BrandCheckFinding::noBleed, "noBleed"}});
}

// brand-check passed item
enum class BrandCheckPassedItem { palette, contrast, resolution, format, bleed, fonts, texts, fileSize };
// Not a mirror of BrandCheckFinding: palette stands beside offPalette and format beside
// formatSize, and only fileSize has the same text in both. That text alone therefore does not tell
// a passed item from a finding; the set it was read with does.
constexpr auto enumTexts(BrandCheckPassedItem)
{
    return std::to_array<EnumEntry<BrandCheckPassedItem>>({
        {BrandCheckPassedItem::palette, "palette"},
        {BrandCheckPassedItem::contrast, "contrast"},
        {BrandCheckPassedItem::resolution, "resolution"},
        {BrandCheckPassedItem::format, "format"},
        {BrandCheckPassedItem::bleed, "bleed"},
        {BrandCheckPassedItem::fonts, "fonts"},
        {BrandCheckPassedItem::texts, "texts"},
        {BrandCheckPassedItem::fileSize, "fileSize"}});
}

// brand-check status
enum class BrandCheckStatus { passed, toFix };
// toFix becomes to_fix, although the findings and the passed items keep camel case in their texts.
constexpr auto enumTexts(BrandCheckStatus)
{
    return std::to_array<EnumEntry<BrandCheckStatus>>({
        {BrandCheckStatus::passed, "passed"},
        {BrandCheckStatus::toFix, "to_fix"}});
}

// issue level
enum class IssueLevel { error, warning };
// error has the value 0, so a value-initialised level is the graver of the two.
constexpr auto enumTexts(IssueLevel)
{
    return std::to_array<EnumEntry<IssueLevel>>({
        {IssueLevel::error, "error"},
        {IssueLevel::warning, "warning"}});
}

// template format kind
enum class TemplateFormatKind { social, print, digital, presentation, document };
// document is also the text of a BrandBookPageKind, so a bare text does not show which set it
// belongs to.
constexpr auto enumTexts(TemplateFormatKind)
{
    return std::to_array<EnumEntry<TemplateFormatKind>>({
        {TemplateFormatKind::social, "social"},
        {TemplateFormatKind::print, "print"},
        {TemplateFormatKind::digital, "digital"},
        {TemplateFormatKind::presentation, "presentation"},
        {TemplateFormatKind::document, "document"}});
}

// template source
enum class TemplateSource { figma, idml };
// The table is needed even where text and enumerator match, as they do here, because an
// enumerator's name is not kept at run time.
constexpr auto enumTexts(TemplateSource)
{
    return std::to_array<EnumEntry<TemplateSource>>({
        {TemplateSource::figma, "figma"},
        {TemplateSource::idml, "idml"}});
}

// template layer shape
enum class TemplateLayerShape { image, text, vector, rect, group };
// The text "text" is also a TemplateLayerRole, at another number: 1 here and 4 there. Shape and
// role must each go through their own table.
constexpr auto enumTexts(TemplateLayerShape)
{
    return std::to_array<EnumEntry<TemplateLayerShape>>({
        {TemplateLayerShape::image, "image"},
        {TemplateLayerShape::text, "text"},
        {TemplateLayerShape::vector, "vector"},
        {TemplateLayerShape::rect, "rect"},
        {TemplateLayerShape::group, "group"}});
}

// template layer role
enum class TemplateLayerRole { logo, photo, label, headline, text, panel, skip };
// skip is a role with a text of its own, so it is not the same as a layer that has no role set.
constexpr auto enumTexts(TemplateLayerRole)
{
    return std::to_array<EnumEntry<TemplateLayerRole>>({
        {TemplateLayerRole::logo, "logo"},
        {TemplateLayerRole::photo, "photo"},
        {TemplateLayerRole::label, "label"},
        {TemplateLayerRole::headline, "headline"},
        {TemplateLayerRole::text, "text"},
        {TemplateLayerRole::panel, "panel"},
        {TemplateLayerRole::skip, "skip"}});
}

// post status
enum class PostStatus { draft, inReview, changesRequested, approved, scheduled, published };
// Two of the six texts change on the way: inReview becomes in_review and changesRequested becomes
// changes_requested. draft is 0 and so is the value-initialised status.
constexpr auto enumTexts(PostStatus)
{
    return std::to_array<EnumEntry<PostStatus>>({
        {PostStatus::draft, "draft"},
        {PostStatus::inReview, "in_review"},
        {PostStatus::changesRequested, "changes_requested"},
        {PostStatus::approved, "approved"},
        {PostStatus::scheduled, "scheduled"},
        {PostStatus::published, "published"}});
}

// post answer
enum class PostAnswer { approved, changesRequested };
// Both texts also occur in PostStatus, but the numbers differ: approved is 0 here and 3 there. A
// static_cast of approved to PostStatus would give draft, so convert by enumerator.
constexpr auto enumTexts(PostAnswer)
{
    return std::to_array<EnumEntry<PostAnswer>>({
        {PostAnswer::approved, "approved"},
        {PostAnswer::changesRequested, "changes_requested"}});
}

// publishing problem
enum class PublishingProblem { instagramNeedsImage, instagramJpegOnly, tooManyImages, textTooLong, empty, imageType };
// empty is a problem like the others, not a sign that there is none. The absence of a problem has
// to be shown outside the enum.
constexpr auto enumTexts(PublishingProblem)
{
    return std::to_array<EnumEntry<PublishingProblem>>({
        {PublishingProblem::instagramNeedsImage, "instagram_needs_image"},
        {PublishingProblem::instagramJpegOnly, "instagram_jpeg_only"},
        {PublishingProblem::tooManyImages, "too_many_images"},
        {PublishingProblem::textTooLong, "text_too_long"},
        {PublishingProblem::empty, "empty"},
        {PublishingProblem::imageType, "image_type"}});
}

// e-mail layout
enum class EmailLayout { one, half, wideLeft, wideRight, thirds };
// wideLeft keeps its capital in the text, whereas PostStatus writes in_review with an underscore.
// No single rule turns names into texts, so the spelling of a new row has to be given by hand.
constexpr auto enumTexts(EmailLayout)
{
    return std::to_array<EnumEntry<EmailLayout>>({
        {EmailLayout::one, "one"},
        {EmailLayout::half, "half"},
        {EmailLayout::wideLeft, "wideLeft"},
        {EmailLayout::wideRight, "wideRight"},
        {EmailLayout::thirds, "thirds"}});
}

// e-mail block type
enum class EmailBlockType { heading, text, image, button, divider, spacer, social, html };
// Each text is a single lower-case word here. A block type of two words would need a chosen
// spelling; the other e-mail sets use camel case.
constexpr auto enumTexts(EmailBlockType)
{
    return std::to_array<EnumEntry<EmailBlockType>>({
        {EmailBlockType::heading, "heading"},
        {EmailBlockType::text, "text"},
        {EmailBlockType::image, "image"},
        {EmailBlockType::button, "button"},
        {EmailBlockType::divider, "divider"},
        {EmailBlockType::spacer, "spacer"},
        {EmailBlockType::social, "social"},
        {EmailBlockType::html, "html"}});
}

// alignment
enum class Alignment { left, center, right };
// The row must keep the spelling center, since centre would be a different text and match nothing
// that uses the present one.
constexpr auto enumTexts(Alignment)
{
    return std::to_array<EnumEntry<Alignment>>({
        {Alignment::left, "left"},
        {Alignment::center, "center"},
        {Alignment::right, "right"}});
}

// image source
enum class ImageSource { file, asset, url };
// file and asset also make up PictureSource, with the same numbers; url is the extra value, so
// turning an ImageSource into a PictureSource has to deal with it.
constexpr auto enumTexts(ImageSource)
{
    return std::to_array<EnumEntry<ImageSource>>({
        {ImageSource::file, "file"},
        {ImageSource::asset, "asset"},
        {ImageSource::url, "url"}});
}

// picture source
enum class PictureSource { file, asset };
// The text url, which has a row in ImageSource, has none here.
constexpr auto enumTexts(PictureSource)
{
    return std::to_array<EnumEntry<PictureSource>>({
        {PictureSource::file, "file"},
        {PictureSource::asset, "asset"}});
}

// social network
enum class SocialNetwork { instagram, facebook, linkedin, tiktok, x, youtube, pinterest, web };
// web stands in the table beside the named networks, so code that loops over the rows to offer
// networks gets it as well.
constexpr auto enumTexts(SocialNetwork)
{
    return std::to_array<EnumEntry<SocialNetwork>>({
        {SocialNetwork::instagram, "instagram"},
        {SocialNetwork::facebook, "facebook"},
        {SocialNetwork::linkedin, "linkedin"},
        {SocialNetwork::tiktok, "tiktok"},
        {SocialNetwork::x, "x"},
        {SocialNetwork::youtube, "youtube"},
        {SocialNetwork::pinterest, "pinterest"},
        {SocialNetwork::web, "web"}});
}

// e-mail issue code
enum class EmailIssueCode { noSubject, longSubject, noPreheader, noContent, imageNoSource, imageNoAlt, imageNotPublic, badLink, buttonEmpty, noUnsubscribe, fewWords, tooLarge, htmlBlock };
// Nothing in this table links a code to an IssueLevel, so the level of an issue has to come from
// elsewhere.
constexpr auto enumTexts(EmailIssueCode)
{
    // Three codes concern images: imageNoSource, imageNoAlt and imageNotPublic. Code that looks
    // for image trouble must test for each of them.
    return std::to_array<EnumEntry<EmailIssueCode>>({
        {EmailIssueCode::noSubject, "noSubject"},
        {EmailIssueCode::longSubject, "longSubject"},
        {EmailIssueCode::noPreheader, "noPreheader"},
        {EmailIssueCode::noContent, "noContent"},
        {EmailIssueCode::imageNoSource, "imageNoSource"},
        {EmailIssueCode::imageNoAlt, "imageNoAlt"},
        {EmailIssueCode::imageNotPublic, "imageNotPublic"},
        {EmailIssueCode::badLink, "badLink"},
        {EmailIssueCode::buttonEmpty, "buttonEmpty"},
        {EmailIssueCode::noUnsubscribe, "noUnsubscribe"},
        {EmailIssueCode::fewWords, "fewWords"},
        {EmailIssueCode::tooLarge, "tooLarge"},
        {EmailIssueCode::htmlBlock, "htmlBlock"}});
}

// embed kind
enum class EmbedKind { youtube, vimeo, figma, maps, forms };
// figma is also a TemplateSource with the same text; as enum classes, the two do not convert into
// each other by themselves.
constexpr auto enumTexts(EmbedKind)
{
    return std::to_array<EnumEntry<EmbedKind>>({
        {EmbedKind::youtube, "youtube"},
        {EmbedKind::vimeo, "vimeo"},
        {EmbedKind::figma, "figma"},
        {EmbedKind::maps, "maps"},
        {EmbedKind::forms, "forms"}});
}

// ad provider
enum class AdProvider { meta, google };
// meta and google have the same numbers here as in AdProviderWithThreads, 0 and 1, and that holds
// only while both enums keep their order.
constexpr auto enumTexts(AdProvider)
{
    return std::to_array<EnumEntry<AdProvider>>({
        {AdProvider::meta, "meta"},
        {AdProvider::google, "google"}});
}

// ad provider with threads
enum class AdProviderWithThreads { meta, google, threads };
// Adds threads to the values of AdProvider. The step back to AdProvider must handle threads, which
// has no value there.
constexpr auto enumTexts(AdProviderWithThreads)
{
    return std::to_array<EnumEntry<AdProviderWithThreads>>({
        {AdProviderWithThreads::meta, "meta"},
        {AdProviderWithThreads::google, "google"},
        {AdProviderWithThreads::threads, "threads"}});
}

// ad period
enum class AdPeriod { value7, value30, month, lastMonth };
// An enumerator cannot begin with a digit, so the texts 7 and 30 belong to value7 and value30.
// Their numeric values are 0 and 1, so a cast does not give the number in the name. last-month is
// the only text in this header with a hyphen; the others join words with underscores or capitals.
constexpr auto enumTexts(AdPeriod)
{
    return std::to_array<EnumEntry<AdPeriod>>({
        {AdPeriod::value7, "7"},
        {AdPeriod::value30, "30"},
        {AdPeriod::month, "month"},
        {AdPeriod::lastMonth, "last-month"}});
}

// Notion source kind
enum class NotionSourceKind { page, dataSource };
// dataSource becomes data_source, so only page can be compared with its enumerator's name.
constexpr auto enumTexts(NotionSourceKind)
{
    return std::to_array<EnumEntry<NotionSourceKind>>({
        {NotionSourceKind::page, "page"},
        {NotionSourceKind::dataSource, "data_source"}});
}

// attendee answer
enum class AttendeeAnswer { pending, yes, no, maybe };
// pending comes first and so is the value-initialised answer. InvitationAnswer leaves it out,
// which moves yes from 1 here to 0 there.
constexpr auto enumTexts(AttendeeAnswer)
{
    return std::to_array<EnumEntry<AttendeeAnswer>>({
        {AttendeeAnswer::pending, "pending"},
        {AttendeeAnswer::yes, "yes"},
        {AttendeeAnswer::no, "no"},
        {AttendeeAnswer::maybe, "maybe"}});
}

// answer to an invitation
enum class InvitationAnswer { yes, no, maybe };
// Has no pending, so a reply of this type cannot say that no answer was given. Convert to
// AttendeeAnswer by enumerator: yes is 0 here, and 0 there means pending.
constexpr auto enumTexts(InvitationAnswer)
{
    return std::to_array<EnumEntry<InvitationAnswer>>({
        {InvitationAnswer::yes, "yes"},
        {InvitationAnswer::no, "no"},
        {InvitationAnswer::maybe, "maybe"}});
}

// repeat frequency
enum class RepeatFrequency { daily, weekly, monthly, yearly };
// The numbers 0 to 3 give only the order from daily to yearly, not a length in days.
constexpr auto enumTexts(RepeatFrequency)
{
    return std::to_array<EnumEntry<RepeatFrequency>>({
        {RepeatFrequency::daily, "daily"},
        {RepeatFrequency::weekly, "weekly"},
        {RepeatFrequency::monthly, "monthly"},
        {RepeatFrequency::yearly, "yearly"}});
}

// series scope
enum class SeriesScope { this_, following, all };
// this is a C++ keyword, hence the underscore in this_ but not in its text. With the value 0 it is
// also the scope a value-initialised variable holds, the narrowest of the three.
constexpr auto enumTexts(SeriesScope)
{
    return std::to_array<EnumEntry<SeriesScope>>({
        {SeriesScope::this_, "this"},
        {SeriesScope::following, "following"},
        {SeriesScope::all, "all"}});
}

// task category
enum class TaskCategory { open, inProgress, blocked, done };
// The text cancelled has no row here; data that can contain it needs TaskCategoryWithCancelled.
constexpr auto enumTexts(TaskCategory)
{
    return std::to_array<EnumEntry<TaskCategory>>({
        {TaskCategory::open, "open"},
        {TaskCategory::inProgress, "in_progress"},
        {TaskCategory::blocked, "blocked"},
        {TaskCategory::done, "done"}});
}

// task category with cancelled
enum class TaskCategoryWithCancelled { open, inProgress, blocked, done, cancelled };
// Repeats TaskCategory in the same order and adds cancelled at the end, so the first four numbers
// agree in both. A value put in the middle of one enum alone would end that.
constexpr auto enumTexts(TaskCategoryWithCancelled)
{
    return std::to_array<EnumEntry<TaskCategoryWithCancelled>>({
        {TaskCategoryWithCancelled::open, "open"},
        {TaskCategoryWithCancelled::inProgress, "in_progress"},
        {TaskCategoryWithCancelled::blocked, "blocked"},
        {TaskCategoryWithCancelled::done, "done"},
        {TaskCategoryWithCancelled::cancelled, "cancelled"}});
}

// label colour
enum class LabelColor { red, orange, yellow, green, teal, blue, violet, pink, gray };
// The texts are colour names, not colour values, so the shade to draw has to be looked up
// elsewhere.
constexpr auto enumTexts(LabelColor)
{
    return std::to_array<EnumEntry<LabelColor>>({
        {LabelColor::red, "red"},
        {LabelColor::orange, "orange"},
        {LabelColor::yellow, "yellow"},
        {LabelColor::green, "green"},
        {LabelColor::teal, "teal"},
        {LabelColor::blue, "blue"},
        {LabelColor::violet, "violet"},
        {LabelColor::pink, "pink"},
        {LabelColor::gray, "gray"}});
}

// custom field type
enum class CustomFieldType { text, longText, number, currency, select, multiSelect, date, checkbox, rating, url, email, phone, member };
// Only longText and multiSelect change their spelling, to long_text and multi_select.
constexpr auto enumTexts(CustomFieldType)
{
    // select and multi_select are separate types, so code that handles choice fields must test for
    // both.
    return std::to_array<EnumEntry<CustomFieldType>>({
        {CustomFieldType::text, "text"},
        {CustomFieldType::longText, "long_text"},
        {CustomFieldType::number, "number"},
        {CustomFieldType::currency, "currency"},
        {CustomFieldType::select, "select"},
        {CustomFieldType::multiSelect, "multi_select"},
        {CustomFieldType::date, "date"},
        {CustomFieldType::checkbox, "checkbox"},
        {CustomFieldType::rating, "rating"},
        {CustomFieldType::url, "url"},
        {CustomFieldType::email, "email"},
        {CustomFieldType::phone, "phone"},
        {CustomFieldType::member, "member"}});
}

// task grouping
enum class TaskGrouping { status, assignee, priority, due };
// The values name the property to group by, not a value of that property: status here does not say
// which status a task has.
constexpr auto enumTexts(TaskGrouping)
{
    return std::to_array<EnumEntry<TaskGrouping>>({
        {TaskGrouping::status, "status"},
        {TaskGrouping::assignee, "assignee"},
        {TaskGrouping::priority, "priority"},
        {TaskGrouping::due, "due"}});
}

// default task view
enum class DefaultTaskView { list, board, timeline };
// There is no value for having no preference, unlike the none of DefaultAssignee, so a record
// needs an optional to express that.
constexpr auto enumTexts(DefaultTaskView)
{
    return std::to_array<EnumEntry<DefaultTaskView>>({
        {DefaultTaskView::list, "list"},
        {DefaultTaskView::board, "board"},
        {DefaultTaskView::timeline, "timeline"}});
}

// default assignee
enum class DefaultAssignee { creator, none };
// none is a setting with its own text, which keeps it apart from a JSON null or an absent key.
constexpr auto enumTexts(DefaultAssignee)
{
    return std::to_array<EnumEntry<DefaultAssignee>>({
        {DefaultAssignee::creator, "creator"},
        {DefaultAssignee::none, "none"}});
}

// new-task visibility
enum class NewTaskVisibility { client, team };
// client is the first enumerator, so a value-initialised setting is client and not team; code that
// wants team must set it.
constexpr auto enumTexts(NewTaskVisibility)
{
    return std::to_array<EnumEntry<NewTaskVisibility>>({
        {NewTaskVisibility::client, "client"},
        {NewTaskVisibility::team, "team"}});
}

// who manages templates
enum class WhoManagesTemplates { admins, team };
// The text here is the plural admins, while MemberRole has admin, so the two cannot be compared as
// texts.
constexpr auto enumTexts(WhoManagesTemplates)
{
    return std::to_array<EnumEntry<WhoManagesTemplates>>({
        {WhoManagesTemplates::admins, "admins"},
        {WhoManagesTemplates::team, "team"}});
}

// member role
enum class MemberRole { admin, member, viewer };
// Has no text in common with GuestRole, so a role text belongs to at most one of the two sets.
constexpr auto enumTexts(MemberRole)
{
    return std::to_array<EnumEntry<MemberRole>>({
        {MemberRole::admin, "admin"},
        {MemberRole::member, "member"},
        {MemberRole::viewer, "viewer"}});
}

// guest role
enum class GuestRole { clientAdmin, clientMember, guest, clientViewer };
// The prefix client_ keeps three of the four texts apart from those of MemberRole. A match on the
// ending alone would take client_admin for admin.
constexpr auto enumTexts(GuestRole)
{
    return std::to_array<EnumEntry<GuestRole>>({
        {GuestRole::clientAdmin, "client_admin"},
        {GuestRole::clientMember, "client_member"},
        {GuestRole::guest, "guest"},
        {GuestRole::clientViewer, "client_viewer"}});
}

// module
enum class Module { deals, reports, time, invoicing, campaigns, brand };
// The enum class keeps its names scoped, so time does not clash with the C library function of
// that name.
constexpr auto enumTexts(Module)
{
    return std::to_array<EnumEntry<Module>>({
        {Module::deals, "deals"},
        {Module::reports, "reports"},
        {Module::time, "time"},
        {Module::invoicing, "invoicing"},
        {Module::campaigns, "campaigns"},
        {Module::brand, "brand"}});
}

// language
enum class Language { cs, en };
// The texts name a language without a region, so a tag with a region added has no row here.
constexpr auto enumTexts(Language)
{
    return std::to_array<EnumEntry<Language>>({
        {Language::cs, "cs"},
        {Language::en, "en"}});
}

// project status
enum class ProjectStatus { planned, active, onHold, completed, cancelled };
// onHold becomes on_hold. A finished project is completed, whereas TaskCategory says done, so the
// two sets do not match by text.
constexpr auto enumTexts(ProjectStatus)
{
    return std::to_array<EnumEntry<ProjectStatus>>({
        {ProjectStatus::planned, "planned"},
        {ProjectStatus::active, "active"},
        {ProjectStatus::onHold, "on_hold"},
        {ProjectStatus::completed, "completed"},
        {ProjectStatus::cancelled, "cancelled"}});
}

// billing model
enum class BillingModel { fixed, hourly, retainer };
// Names the model alone; an amount or a rate has to be held beside it in the record.
constexpr auto enumTexts(BillingModel)
{
    return std::to_array<EnumEntry<BillingModel>>({
        {BillingModel::fixed, "fixed"},
        {BillingModel::hourly, "hourly"},
        {BillingModel::retainer, "retainer"}});
}

// report period
enum class ReportPeriod { week, month, quarter };
// month is also an AdPeriod, but at another number, 1 here and 2 there, and week and quarter do
// not occur in that set.
constexpr auto enumTexts(ReportPeriod)
{
    return std::to_array<EnumEntry<ReportPeriod>>({
        {ReportPeriod::week, "week"},
        {ReportPeriod::month, "month"},
        {ReportPeriod::quarter, "quarter"}});
}

// time status
enum class TimeStatus { draft, submitted, approved };
// draft and approved occur in PostStatus too, yet approved is 2 here and 3 there, so numbers must
// not be carried across.
constexpr auto enumTexts(TimeStatus)
{
    return std::to_array<EnumEntry<TimeStatus>>({
        {TimeStatus::draft, "draft"},
        {TimeStatus::submitted, "submitted"},
        {TimeStatus::approved, "approved"}});
}

// billing filter
enum class BillingFilter { billed, unbilled };
// No value stands for both kinds together, so an unfiltered request has to be expressed by leaving
// the filter unset.
constexpr auto enumTexts(BillingFilter)
{
    return std::to_array<EnumEntry<BillingFilter>>({
        {BillingFilter::billed, "billed"},
        {BillingFilter::unbilled, "unbilled"}});
}

// currency
enum class Currency { cZK, eUR, uSD, gBP };
// The texts are ISO 4217 codes in capitals, and the enumerators differ only in their first letter,
// so cZK stands for CZK. Lower-case czk has no row.
constexpr auto enumTexts(Currency)
{
    return std::to_array<EnumEntry<Currency>>({
        {Currency::cZK, "CZK"},
        {Currency::eUR, "EUR"},
        {Currency::uSD, "USD"},
        {Currency::gBP, "GBP"}});
}

} // namespace MobileV1::Wire
