<?php
// The list of templates: the reply a test put into ../store/reply.plist;
// every "since" asked for is kept.
$store = dirname(__DIR__) . '/store';
if (!is_dir($store)) mkdir($store);
file_put_contents("$store/since.txt", ($_GET['since'] ?? '(none)') . "\n", FILE_APPEND);
header('Content-Type: text/xml');
if (file_exists("$store/reply.plist")) readfile("$store/reply.plist");
else echo '<?xml version="1.0"?><plist version="1.0"><dict/></plist>';
