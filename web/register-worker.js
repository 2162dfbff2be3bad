// The site's service worker, registered once the page has loaded so that it
// fetches nothing while the program starts. Added to each program's .js by
// make_site.py.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch(error => console.warn('alakzat: no service worker:', error));
  });
}
