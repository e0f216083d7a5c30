#pragma once

// The page arithmetic of a select list of `options` options shown `perPage` at a time, from the
// 0-based position g of the option at the top of the list.
namespace SelectPaging {
// The page the counter shows: 1 on the first page, the last page once the last page's options are
// all in view, else the page of option g.
int pageOfTop(int g, int perPage, int options, int totalPages);
// The option (0-based) to bring to the top for a swipe to the left (forward) or to the right. On
// the last page of a list whose last page is short, a swipe forward goes back to the page before.
int topAfterSwipe(int g, int perPage, int options, int currentPage, int totalPages, bool toLeft);
} // namespace SelectPaging
