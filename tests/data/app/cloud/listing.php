<?php
// Every stored image, or the reply a test put into store/listing.plist.
require __DIR__ . '/common.php';
file_put_contents("$store/listings.txt", "listed\n", FILE_APPEND);
if (file_exists("$store/slow")) usleep(700000);
if (file_exists("$store/listing.plist")) {
    header('Content-Type: text/xml');
    readfile("$store/listing.plist");
    exit;
}
$list = [];
foreach (glob("$store/image-*.json") as $f) {
    $r = json_decode(file_get_contents($f), true);
    if (isset($r['contentsize'])) $list[] = $r;
}
usort($list, function ($a, $b) { return $a['ID'] <=> $b['ID']; });
reply(['List' => $list]);
